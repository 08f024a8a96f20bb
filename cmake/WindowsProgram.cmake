# The Windows program: a window of its own (no console), with its icon, version and manifest
# built in; a static Qt's platform plugin and style linked in. Installed as one folder, packed
# as a portable zip and, where NSIS is at hand, as an installer.
set(ZORVEL_WINDOWS_RESOURCES ${CMAKE_CURRENT_SOURCE_DIR}/resources/windows)
configure_file(${ZORVEL_WINDOWS_RESOURCES}/zorvel.manifest.in ${CMAKE_BINARY_DIR}/zorvel.manifest @ONLY)
configure_file(${ZORVEL_WINDOWS_RESOURCES}/zorvel.rc.in ${CMAKE_BINARY_DIR}/zorvel.rc @ONLY)
target_sources(zorvel PRIVATE ${CMAKE_BINARY_DIR}/zorvel.rc)
set_target_properties(zorvel PROPERTIES WIN32_EXECUTABLE ON)
if(MINGW)
  # A release is stripped; the other build types keep their symbols for the debugger.
  target_link_options(zorvel PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
endif()
# The pictures are decoded by the program's libjpeg: Qt's image format plugins stay out.
qt_import_plugins(zorvel
  INCLUDE Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin
  EXCLUDE_BY_TYPE imageformats generic tls networkinformation)

install(TARGETS zorvel RUNTIME DESTINATION .)
install(FILES resources/Zorvel.hlp examples/CardStat.Dat DESTINATION .)

# The portable zip and the installer hold the same folder: the program, its help page, a
# README.txt and the licence in Windows line ends, the statistics file and the sample deck
# lists.
set(ZORVEL_WINDOWS_NAME zorvel-${PROJECT_VERSION}-windows-x64)
set(ZORVEL_STAGE ${CMAKE_BINARY_DIR}/${ZORVEL_WINDOWS_NAME})
configure_file(${ZORVEL_WINDOWS_RESOURCES}/README.txt ${CMAKE_BINARY_DIR}/windows/README.txt @ONLY
  NEWLINE_STYLE CRLF)
configure_file(resources/copyright ${CMAKE_BINARY_DIR}/windows/LICENSE.txt NEWLINE_STYLE CRLF)
set(ZORVEL_SAMPLE_DECKS "${CMAKE_CURRENT_SOURCE_DIR}/examples/Ember Vanguard.txt"
  "${CMAKE_CURRENT_SOURCE_DIR}/examples/Quartz Syndicate.txt")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${ZORVEL_WINDOWS_NAME}.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZORVEL_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZORVEL_STAGE}/Decks
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zorvel> ${CMAKE_CURRENT_SOURCE_DIR}/resources/Zorvel.hlp
    ${CMAKE_CURRENT_SOURCE_DIR}/examples/CardStat.Dat ${CMAKE_BINARY_DIR}/windows/README.txt
    ${CMAKE_BINARY_DIR}/windows/LICENSE.txt ${ZORVEL_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy ${ZORVEL_SAMPLE_DECKS} ${ZORVEL_STAGE}/Decks
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ZORVEL_WINDOWS_NAME}.zip --format=zip ${ZORVEL_WINDOWS_NAME}
  DEPENDS zorvel resources/Zorvel.hlp examples/CardStat.Dat ${ZORVEL_SAMPLE_DECKS}
    ${CMAKE_BINARY_DIR}/windows/README.txt ${CMAKE_BINARY_DIR}/windows/LICENSE.txt
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  VERBATIM)
add_custom_target(zorvel_zip DEPENDS ${CMAKE_BINARY_DIR}/${ZORVEL_WINDOWS_NAME}.zip)

find_program(MAKENSIS makensis)
if(MAKENSIS)
  set(ZORVEL_INSTALLER zorvel-${PROJECT_VERSION}-setup.exe)
  configure_file(${ZORVEL_WINDOWS_RESOURCES}/zorvel.nsi.in ${CMAKE_BINARY_DIR}/zorvel.nsi @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${ZORVEL_INSTALLER}
    COMMAND ${MAKENSIS} -V2 -NOCD ${CMAKE_BINARY_DIR}/zorvel.nsi
    DEPENDS zorvel_zip ${CMAKE_BINARY_DIR}/zorvel.nsi ${CMAKE_BINARY_DIR}/${ZORVEL_WINDOWS_NAME}.zip
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    VERBATIM)
  add_custom_target(zorvel_installer DEPENDS ${CMAKE_BINARY_DIR}/${ZORVEL_INSTALLER})
endif()

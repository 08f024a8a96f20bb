# Installed like a Linux program: the program folder under lib/, a command on the path, the
# desktop entry, icons, AppStream data, the manual page and the copyright. The prefix is chosen
# when installing (cmake --install <build> --prefix <folder>); the package uses /usr.
include(GNUInstallDirs)
set(ZORVEL_APP_ID com.example.quillox.Zorvel)
install(TARGETS zorvel RUNTIME DESTINATION ${ZORVEL_PROGRAM_FOLDER})
install(FILES resources/Zorvel.hlp DESTINATION ${ZORVEL_PROGRAM_FOLDER})
install(CODE "
  set(prefix \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(MAKE_DIRECTORY \"\${prefix}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK ../${ZORVEL_PROGRAM_FOLDER}/zorvel \"\${prefix}/${CMAKE_INSTALL_BINDIR}/zorvel\"
       SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${prefix}/${CMAKE_INSTALL_BINDIR}/zorvel\")
")
install(FILES resources/${ZORVEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/${ZORVEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES resources/icons/${size}x${size}/zorvel.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# Debian wants the manual page and the changelog compressed, without a time stamp. The manual
# page names the version of project(VERSION).
configure_file(resources/zorvel.1.in ${CMAKE_BINARY_DIR}/zorvel.1 @ONLY)
find_program(GZIP gzip REQUIRED)
foreach(document ${CMAKE_BINARY_DIR}/zorvel.1 ${CMAKE_CURRENT_SOURCE_DIR}/resources/changelog)
  get_filename_component(name ${document} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}.gz
    COMMAND ${GZIP} -9nc ${document} > ${CMAKE_BINARY_DIR}/${name}.gz
    DEPENDS ${document})
endforeach()
add_custom_target(zorvel_documents ALL DEPENDS ${CMAKE_BINARY_DIR}/zorvel.1.gz ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/zorvel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES resources/copyright ${CMAKE_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zorvel)

# Removes what the last install put in place.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/uninstall.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

# `make package`: a Debian package of the program, stripped, installing under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvel)
set(CPACK_PACKAGE_VENDOR "Quillox Utilities")
set(CPACK_PACKAGE_CONTACT "Quillox Utilities <zorvel@quillox.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "deck tracker for the card game ChronX")
set(CPACK_PACKAGE_DESCRIPTION "Zorvel is a small window that stays beside the window of
the online card game ChronX. Load a deck list, double-click the cards as you
draw them, and see how many cards are left and the chance of drawing the card
under the pointer next turn.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quillox.example.com/zorvel/")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

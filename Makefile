# Zorvel: `make run` builds and starts the program, `make test` builds and runs every test.
# Both install the Debian packages that are missing first (as root, or through sudo).

BUILD_DIR := build
# The version is said once, in CMakeLists.txt's project(VERSION).
VERSION := $(shell sed -n 's/^project.Zorvel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
JOBS := $(shell nproc 2>/dev/null || echo 2)
# CI treats every compiler warning as an error.
WARNINGS_AS_ERRORS := $(if $(CI),ON,OFF)
PACKAGES := cmake make g++ pkg-config qt6-base-dev libjpeg-dev libgtest-dev libbenchmark-dev \
            libsqlite3-dev sqlite3 \
            fonts-liberation2 clang libclang-rt-dev clang-format xvfb libxcb1-dev \
            dpkg-dev lintian desktop-file-utils appstream \
            g++-mingw-w64-x86-64-posix wine wine64 xz-utils nsis xdotool imagemagick strace acl openbox \
            dbus at-spi2-core python3 python3-pyatspi valgrind x11-utils
# What Windows needs and Debian ships only as source, built once per machine (tools/windows-deps.sh).
WINDOWS_CACHE ?= $(HOME)/.cache/zorvel/mingw-w64
WINDOWS_PREFIX := $(WINDOWS_CACHE)/mingw-w64-qt6.4.2-jpeg2.1.5;$(WINDOWS_CACHE)/mingw-w64-sqlite3.40.0
# Wine keeps its Windows in the build folder: nothing of the user's own Wine is touched.
WINE_ENV = WINEPREFIX=$(CURDIR)/$(1)/wine-prefix WINEDEBUG=-all

.PHONY: run test configure build build-program deps format-check sanitized-test build-fuzz \
        fuzz-test package package-test bench fuzz windows-deps windows windows-test windows-library-test

deps:
	@missing=""; for package in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}' $$package 2>/dev/null | grep -q "install ok installed" || \
	        missing="$$missing $$package"; \
	done; \
	if [ -n "$$missing" ]; then \
	    echo "Installing:$$missing"; \
	    sudo=""; [ "$$(id -u)" -eq 0 ] || sudo=sudo; \
	    $$sudo apt-get update && \
	    DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DZORVEL_WARNINGS_AS_ERRORS=$(WARNINGS_AS_ERRORS)
	@[ -e $(BUILD_DIR)/CardStat.Dat ] || cp examples/CardStat.Dat $(BUILD_DIR)/CardStat.Dat

# The program alone, for `make run`; `make build` adds the tests, benchmarks and tools.
build-program: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target zorvel

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build-program
	cd $(BUILD_DIR) && ./zorvel

# Every test, then every test again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then each fuzz target for a short while.
test: build format-check
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory sanitized-test fuzz-test package-test windows-test

# The Debian package: the program alone, stripped, for /usr, with the system's libjpeg and SQLite.
package: deps
	cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DZORVEL_BENCH=OFF \
	    -DZORVEL_STATIC_JPEG=OFF -DZORVEL_STATIC_SQLITE=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
	    -DZORVEL_WARNINGS_AS_ERRORS=$(WARNINGS_AS_ERRORS)
	cmake --build build-package -j $(JOBS) --target zorvel zorvel_documents
	cd build-package && cpack
	@ls -l build-package/zorvel_*.deb

# Installs the package on this machine, runs it as an unprivileged user and removes it again.
package-test: package
	tests/package/install_and_run.sh build-package/zorvel_$(VERSION)_amd64.deb \
	    "examples/Ember Vanguard.txt"

# The sources as .clang-format lays them out; a difference fails.
SOURCES = $(shell find . \( -path './build*' -o -path './.git' \) -prune -o \
                 \( -name '*.cpp' -o -name '*.h' \) -print)
format-check: deps
	@clang-format --dry-run --Werror $(SOURCES) && echo "The sources match .clang-format."

sanitized-test: deps
	cmake -S . -B build-sanitized -DCMAKE_BUILD_TYPE=Debug -DZORVEL_SANITIZE=ON \
	    -DZORVEL_BENCH=OFF -DZORVEL_WARNINGS_AS_ERRORS=$(WARNINGS_AS_ERRORS)
	cmake --build build-sanitized -j $(JOBS) --target zorvel zorvel_library_tests zorvel_window_tests \
	    zorvel_skin_generator
	cd build-sanitized && \
	    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	    ctest --output-on-failure -j $(JOBS)

build-fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVEL_FUZZ=ON \
	    -DZORVEL_WARNINGS_AS_ERRORS=$(WARNINGS_AS_ERRORS)
	cmake --build build-fuzz -j $(JOBS)

fuzz-test: build-fuzz
	fuzz/run_fuzzers.sh build-fuzz 30

# The Windows program, built on Debian with MinGW-w64: build-windows/zorvel.exe, the portable
# zip and the installer.
windows-deps: deps
	tools/windows-deps.sh $(WINDOWS_CACHE)
	tools/windows-sqlite.sh $(WINDOWS_CACHE)

windows: windows-deps
	cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	    -DZORVEL_WINDOWS_PREFIX="$(WINDOWS_PREFIX)" -DQT_HOST_PATH=/usr -DZORVEL_BENCH=OFF \
	    -DCMAKE_BUILD_TYPE=Release -DZORVEL_WARNINGS_AS_ERRORS=$(WARNINGS_AS_ERRORS) \
	    -DZORVEL_LINUX_PROGRAM=$(CURDIR)/$(BUILD_DIR)/zorvel
	cmake --build build-windows -j $(JOBS) --target zorvel zorvel_zip zorvel_installer
	@ls -l build-windows/zorvel.exe build-windows/zorvel-*-windows-x64.zip \
	    build-windows/zorvel-*-setup.exe
	@# The program's size budget: 24 MB.
	@size=$$(stat -c %s build-windows/zorvel.exe); [ $$size -le 25165824 ] || \
	    { echo "zorvel.exe is $$size bytes, over its budget of 24 MB"; exit 1; }

# Every test of the Windows program under Wine: the library's, the window's under Qt's offscreen
# platform, zorvel.exe on an X server of its own, and the installer.
windows-test: windows
	cmake --build build-windows -j $(JOBS)
	@# Wine makes its Windows once, before the tests start side by side.
	cd build-windows && $(call WINE_ENV,build-windows) sh -c 'wineboot -i && wineserver -w'
	cd build-windows && $(call WINE_ENV,build-windows) ctest --output-on-failure -j $(JOBS)
	@# What was skipped there, and why.
	@grep -h -E -A1 ': Skipped$$|^SKIP ' build-windows/Testing/Temporary/LastTest.log || true

# The Qt-free libraries and their tests alone for Windows: no Qt is needed to build them.
windows-library-test: windows-deps
	cmake -S . -B build-windows-library -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	    -DZORVEL_WINDOWS_PREFIX="$(WINDOWS_PREFIX)" -DZORVEL_LIBRARY_ONLY=ON -DZORVEL_BENCH=OFF \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVEL_WARNINGS_AS_ERRORS=$(WARNINGS_AS_ERRORS)
	cmake --build build-windows-library -j $(JOBS)
	cd build-windows-library && $(call WINE_ENV,build-windows-library) ctest --output-on-failure

# Developers' extras: the speed and memory targets, and long fuzzing runs.
bench: build
	bench/run_benchmarks.sh $(BUILD_DIR)

fuzz: build-fuzz
	fuzz/run_fuzzers.sh build-fuzz 600

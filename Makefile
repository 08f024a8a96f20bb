# Zorvel: `make run` builds and starts the program, `make test` builds and runs every test.
# Both install the Debian packages that are missing first (as root, or through sudo).

BUILD_DIR := build
JOBS := $(shell nproc 2>/dev/null || echo 2)
PACKAGES := cmake make g++ pkg-config qt6-base-dev libjpeg-dev libgtest-dev \
            libbenchmark-dev fonts-liberation2 clang

.PHONY: run test build deps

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

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)
	@[ -e $(BUILD_DIR)/CardStat.Dat ] || cp examples/CardStat.Dat $(BUILD_DIR)/CardStat.Dat

run: build
	cd $(BUILD_DIR) && ./zorvel

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

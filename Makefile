# Builds the three engines, optimised, through CMake into build/; with
# EXE=<path> also copies one of them there (ENGINE=velmora by default, or
# marrowquillen, glimmerock), as engine-testing frameworks expect:
#   make -j EXE=/tmp/engine ENGINE=glimmerock
# A new build folder is configured without the tests and benchmarks (no
# GoogleTest needed); an existing one is used as it is configured.
ENGINES := velmora marrowquillen glimmerock
ENGINE ?= velmora
BUILD_DIR ?= build

ifeq ($(filter $(ENGINE),$(ENGINES)),)
$(error ENGINE must be one of: $(ENGINES))
endif

.PHONY: all
all: $(BUILD_DIR)/CMakeCache.txt
	+cmake --build $(BUILD_DIR) --target $(ENGINES)
ifneq ($(EXE),)
	cp "$(BUILD_DIR)/bin/$(ENGINE)" "$(EXE).tmp" && mv -f "$(EXE).tmp" "$(EXE)"
endif

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF

# A thin front over the CMake presets. Both targets first install whatever
# Debian packages are missing (scripts/setup.sh).
BUILD := build

.PHONY: all test setup configure clean

all: configure
	cmake --build --preset default
	scripts/gauge-host preview dist -o dist/preview

test: all
	ctest --preset default

setup:
	@scripts/setup.sh

configure: setup
	@test -f $(BUILD)/build.ninja || cmake --preset default

clean:
	rm -rf $(BUILD) dist

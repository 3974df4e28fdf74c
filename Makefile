# Velumbra: the two everyday commands.
#   make run    install what is missing, build, start the wizard
#   make test   install what is missing, build, run every test
#   make bench  build, run the speed comparisons
BUILD      ?= build
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all run test bench build deps deps-build clean

all: build

deps-build:
	@scripts/install-deps build

deps:
	@scripts/install-deps all

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: deps-build
	@$(MAKE) --no-print-directory build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display (DISPLAY and WAYLAND_DISPLAY are unset)."; \
	  echo "Start Velumbra from a desktop session, or try the album engine alone:"; \
	  echo "  $(BUILD)/bin/velumbra-album --help"; \
	  exit 1; \
	fi
	@if [ -x $(BUILD)/bin/velumbra ]; then exec $(BUILD)/bin/velumbra; \
	else echo "The wizard is not built yet; the album engine is: $(BUILD)/bin/velumbra-album --help"; fi

test: deps
	@$(MAKE) --no-print-directory build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps
	@$(MAKE) --no-print-directory build
	bench/run $(BUILD)

clean:
	rm -rf $(BUILD)

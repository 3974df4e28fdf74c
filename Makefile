# Velumbra: the two everyday commands.
#   make run    install what is missing, build, start the wizard
#   make test   install what is missing, check the format, build with warnings
#               as errors, run every test; then again under AddressSanitizer
#               (test-asan) and the album engine under ThreadSanitizer (test-tsan)
#   make test-load  the same build, then the tests that drive windows and
#               processes (CTest labels road, gui, process, faults) while
#               stress-ng keeps every core busy (scripts/under-load)
#   make format rewrite every C++ file in the project's format (.clang-format)
#   make package  build the Debian package build-package/velumbra_<version>_<arch>.deb
#               in a tree of its own, with only what the package ships
#   make bench  build, run the speed comparisons
#   make fuzz   build the fuzz targets with clang, run each for FUZZ_SECONDS
BUILD      ?= build
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
# The second tree of `make test`: every target and test under AddressSanitizer
# and UndefinedBehaviorSanitizer, built at -O1 with line tables only, which
# keeps its build time close to the normal one and its reports readable.
ASAN_BUILD ?= build-asan
ASAN_CMAKE_ARGS ?= -DVELUMBRA_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1"
# The third tree of `make test`: the album engine, velumbra-album and their
# tests (no wizard, whose windows stay on one thread) under ThreadSanitizer,
# which watches the worker pool and the jobs it runs on every core.
TSAN_BUILD ?= build-tsan
TSAN_CMAKE_ARGS ?= -DVELUMBRA_SANITIZE_THREAD=ON -DVELUMBRA_DESKTOP=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1"
# The tests make test-load runs under load, by CTest label.
LOAD_LABELS ?= road|gui|process|faults
# stress-ng's arguments for it; empty gives scripts/under-load's default.
UNDER_LOAD ?=
# The package's tree: no tests, no benchmarks, warnings as errors.
PACKAGE_BUILD ?= build-package
PACKAGE_CMAKE_ARGS ?= -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= jpeg gif bmp png ico sgi autodesk heif webp tiff layout page metadata

.PHONY: all run test test-build test-load test-asan test-tsan package bench fuzz build deps deps-build deps-package clean format check-format

all: build

deps-build:
	@scripts/install-deps build

deps-package:
	@scripts/install-deps package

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
	@exec $(BUILD)/bin/velumbra

check-format:
	scripts/check-format

format:
	scripts/check-format --fix

# The tests' builds turn every warning into an error (a cached setting, so a
# later `make build` of the same tree keeps it).
test: test-build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-tsan

test-build: deps
	scripts/check-format
	cmake -S . -B $(BUILD) -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DBUILD_TESTING=ON $(CMAKE_ARGS)
	@$(MAKE) --no-print-directory build

test-load: test-build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen UNDER_LOAD='$(UNDER_LOAD)' $(CURDIR)/scripts/under-load \
	  ctest --output-on-failure -j $(JOBS) -L '$(LOAD_LABELS)'

test-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DBUILD_TESTING=ON $(ASAN_CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# gcc 12's ThreadSanitizer knows only the address layouts of kernels with
# fewer random bits than recent ones may use, so its programs run with the
# addresses fixed (setarch -R, inherited by every program started below it):
# the test programs the build runs to list their tests, the tests, and the
# programs they start.
TSAN_RUN = setarch $$(uname -m) -R
test-tsan:
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DBUILD_TESTING=ON $(TSAN_CMAKE_ARGS)
	$(TSAN_RUN) cmake --build $(TSAN_BUILD) -j $(JOBS)
	cd $(TSAN_BUILD) && $(TSAN_RUN) ctest --output-on-failure -j $(JOBS)

package: deps-package
	cmake -S . -B $(PACKAGE_BUILD) $(PACKAGE_CMAKE_ARGS) $(CMAKE_ARGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

$(FUZZ_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DVELUMBRA_FUZZ=ON

fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) --target $(addprefix fuzz_,$(FUZZ_TARGETS)) -j $(JOBS)
	tests/fuzz/run_fuzzers.py $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

bench: deps
	@$(MAKE) --no-print-directory build
	bench/run $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD)

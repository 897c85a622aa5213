# A thin layer over CMake. `make` builds everything, tests and benchmarks
# included, into build/; `make programs` only the programs, into build-demo/;
# `make deb` the Debian package, in build-deb/. Each folder keeps its own
# configuration, so no target rebuilds another's.
BUILD ?= build
DEMO_BUILD ?= build-demo
DEB_BUILD ?= build-deb
ASAN_BUILD ?= build-asan
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all programs deb test asan asan-test fuzz bench clean FORCE

# $(call configure,FOLDER,COMMAND) runs the cmake COMMAND that configures
# FOLDER unless FOLDER was configured by that very command, which it keeps in
# FOLDER/configured-with. So flags given later are never dropped, and
# --fresh makes sure that no option given earlier stays behind in the cache.
define configure
@if [ ! -f $(1)/build.ninja ] || [ "$$(cat $(1)/configured-with 2>/dev/null)" != '$(strip $(2))' ]; then \
  rm -f $(1)/configured-with; \
  echo '$(strip $(2)) --fresh'; \
  $(2) --fresh && echo '$(strip $(2))' > $(1)/configured-with; \
fi
endef

all: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Only what scripts/demo.sh needs: the editor, clubtool and ED.REZ, built
# without the tests and benchmarks and without their libraries.
programs: $(DEMO_BUILD)/build.ninja
	cmake --build $(DEMO_BUILD) -j $(JOBS)

$(DEMO_BUILD)/build.ninja: FORCE
	$(call configure,$(DEMO_BUILD),cmake -S . -B $(DEMO_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLUBED_TESTS=OFF -DCLUBED_BENCH=OFF $(CMAKE_FLAGS))

# The Debian package, built as Debian builds one: with the flags of
# dpkg-buildflags (-O2, the stack protector, fortified functions, BIND_NOW;
# CLUBED_DEB_BUILDFLAGS), stripped when packed, for /usr, without tests, and
# put together by CPack (its name is printed at the end).
deb: $(DEB_BUILD)/build.ninja
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB

$(DEB_BUILD)/build.ninja: FORCE
	$(call configure,$(DEB_BUILD),cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DCLUBED_DEB_BUILDFLAGS=ON -DCLUBED_TESTS=OFF -DCLUBED_BENCH=OFF $(CMAKE_FLAGS))

$(BUILD)/build.ninja: FORCE
	$(call configure,$(BUILD),cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLUBED_TESTS=ON -DCLUBED_BENCH=ON $(CMAKE_FLAGS))

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The sanitizer build, by clang, serves the suite and the fuzz targets alike:
# AddressSanitizer + UndefinedBehaviorSanitizer everywhere, libFuzzer's
# coverage in the program's code, assertions kept. clang compiles the
# instrumented code in half the time g++ takes and holds the tree to a second
# compiler's warnings; one build rather than two saves compiling it twice,
# and each library compiled as one source (CLUBED_UNITY) saves instrumenting
# the code of its headers once a file. The release build keeps a source a
# file, so that a file missing an include of its own still fails there.
$(ASAN_BUILD)/build.ninja: FORCE
	$(call configure,$(ASAN_BUILD),CXX=clang++ cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCLUBED_SANITIZE=ON -DCLUBED_FUZZ=ON -DCLUBED_TESTS=ON -DCLUBED_UNITY=ON $(CMAKE_FLAGS))

asan: $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The whole suite again under the sanitizers, leaks included.
asan-test: asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Every fuzz target runs for FUZZ_SECONDS (all at once) on a corpus seeded
# from fuzz/seeds and the build's own files; any finding fails the run.
fuzz: asan
	bash fuzz/run.sh $(ASAN_BUILD) $(FUZZ_SECONDS)

bench: all
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(BUILD)-unity build-test build-test-unity $(DEMO_BUILD) $(DEB_BUILD) $(ASAN_BUILD)

# Admora: the two commands a new developer needs are `make demo` and `make test`.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
DEB_PACKAGES := build-essential cmake ninja-build pkg-config clang libclang-rt-dev \
	qt6-base-dev qt6-base-dev-tools libgl-dev zlib1g-dev libsqlite3-dev libsodium-dev \
	libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth fonts-dejavu-core \
	desktop-file-utils appstream lintian dpkg-dev file libgumbo-dev \
	qtkeychain-qt6-dev dbus gnome-keyring libqscintilla2-qt6-dev \
	qt6-l10n-tools qt6-tools-dev qt6-translations-l10n \
	libdtl-dev libqt6sql6-sqlite libqt6sql6-psql postgresql
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
FUZZ_SECONDS ?= 60

.PHONY: deps build build-asan test test-release test-asan bench fuzz clean demo demo-shots package

deps:
	@missing=$$(for p in $(DEB_PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing: $$missing"; \
		$(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

test-release: build
	ctest --preset release -j $(JOBS)

test-asan: build-asan
	ctest --preset asan -j $(JOBS)

test: test-release test-asan

# Every benchmark program, then one table of all their ratios against their goals.
bench: build
	@out=build/release/bench/ratios.txt; : > $$out; \
	for b in build/release/bench/bench_*; do \
		[ -x "$$b" ] || continue; \
		echo "== $$(basename $$b)" | tee -a $$out; \
		QT_QPA_PLATFORM=offscreen "$$b" --benchmark_counters_tabular=true | tee -a $$out; \
	done; \
	awk -f bench/RatioTable.awk $$out

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_all
	@# Each target grows a working copy of its committed seeds; crashes land in build/fuzz/artifacts.
	@failed=""; for f in build/fuzz/fuzz/fuzz_*; do \
		[ -x "$$f" ] || continue; name=$$(basename $$f); \
		mkdir -p "build/fuzz/corpus/$$name" "build/fuzz/artifacts/$$name"; \
		if [ -d "fuzz/corpus/$$name" ]; then cp -n fuzz/corpus/$$name/* "build/fuzz/corpus/$$name/"; fi; \
		echo "== $$name ($(FUZZ_SECONDS) s)"; \
		"$$f" -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -timeout=10 \
			-artifact_prefix="build/fuzz/artifacts/$$name/" "build/fuzz/corpus/$$name" || failed="$$failed $$name"; \
	done; \
	if [ -n "$$failed" ]; then echo "Fuzzing found faults in:$$failed"; exit 1; fi

clean:
	rm -rf build

# The Debian package, from a clean release build of its own with Debian's hardening
# flags, checked by lintian.
package: deps
	rm -rf build/package
	eval "$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)" && \
	CXXFLAGS="$$CPPFLAGS $$CXXFLAGS" cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DADMORA_BUILD_TESTS=OFF -DADMORA_BUILD_BENCH=OFF >/dev/null
	cmake --build build/package -j $(JOBS)
	cd build/package && cpack
	lintian --fail-on error build/package/admora_*.deb

# The sandbox and the client against it; without a display, see demo-shots.
demo: build
	@scripts/demo.sh

# The same run on the offscreen platform, saving pictures into build/demo-shots/.
demo-shots: build
	@scripts/demo.sh --shots

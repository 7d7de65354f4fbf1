# A thin wrapper: `make demo` builds the programs alone and starts the menu on
# the bundled example, `make test` builds everything (tests and fuzzers too)
# and runs every test.
JOBS ?= $(shell nproc)
# Seconds each fuzz target runs in `make test` (CI runs them for a minute).
FUZZ_SECONDS ?= 10

PREFIX ?= /usr/local

.PHONY: demo test configure build deps sanitize bench clean dos release install uninstall package pictures

deps:
	@tools/deps.sh

configure: deps
	cmake --preset default -DMENU_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null

build: configure
	cmake --build --preset default -j $(JOBS)

demo: configure
	cmake --build --preset default -j $(JOBS) --target programs
	@tools/demo.sh build/default/bin

test: build
	ctest --preset default -j $(JOBS)
	$(MAKE) sanitize

sanitize: deps
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The DOS build: the programs as .COM files and MENU.BAT in build/dos/bin,
# the floppy image build/dos/programmmenue-dos.img and a zip of the same files.
dos: deps
	cmake -S src/dos -B build/dos >/dev/null
	cmake --build build/dos -j $(JOBS)

bench: build
	@tools/bench.sh build/default

# What users get: the release preset, optimised and without debug information.
release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

# The programs, stripped, in PREFIX/lib/programmmenue, the command `menu` in
# PREFIX/bin, the demo template and the README under PREFIX/share
# (make install PREFIX=~/.local needs no root; DESTDIR=... stages). The
# folders it makes are 0755 whatever the caller's umask, as install -d makes
# them.
install: release
	umask 022 && cmake --install build/release --prefix $(PREFIX) --strip

# Removes what the last `make install` put, from its install manifest.
uninstall:
	cmake -D MANIFEST=build/release/install_manifest.txt -P cmake/Uninstall.cmake

# The Debian package build/release/programmmenue_VERSION_ARCH.deb. Its
# files' times are SOURCE_DATE_EPOCH, by default the time of the last commit,
# so the same sources give the same package in any folder at any time.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || echo 0)
package: release
	cd build/release && SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cpack --config CPackConfig.cmake

# The README's pictures in docs/pictures, from replay runs of the demo.
pictures: build
	@tools/pictures.sh build/default

clean:
	rm -rf build

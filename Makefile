# A thin wrapper: `make demo` builds and starts the menu on the bundled
# example, `make test` builds everything and runs every test.
JOBS ?= $(shell nproc)
# Seconds each fuzz target runs in `make test` (CI runs them for a minute).
FUZZ_SECONDS ?= 10

PREFIX ?= /usr/local

.PHONY: demo test build deps sanitize bench clean dos install pictures

deps:
	@tools/deps.sh

build: deps
	cmake --preset default -DMENU_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	cmake --build --preset default -j $(JOBS)

demo: build
	@tools/demo.sh build/default/bin

test: build
	ctest --preset default -j $(JOBS)
	$(MAKE) sanitize

sanitize: deps
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The DOS build: the programs as .COM files and MENU.BAT in build/dos/bin.
dos: deps
	cmake -S src/dos -B build/dos >/dev/null
	cmake --build build/dos -j $(JOBS)

bench: build
	@tools/bench.sh build/default

# The programs in PREFIX/lib/programmmenue, the command `menu` in PREFIX/bin
# (make install PREFIX=~/.local needs no root).
install: build
	cmake --install build/default --prefix $(PREFIX)

# The README's pictures in docs/pictures, from replay runs of the demo.
pictures: build
	@tools/pictures.sh build/default

clean:
	rm -rf build

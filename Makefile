# The README's two commands, make play and make test, and the ones run by hand. Each first installs the Debian
# packages it needs that are missing (scripts/paketit.txt, scripts/asenna.sh); the builds are the CMake presets
# of the same names (CMakePresets.json), the longer recipes scripts in scripts/.
SHELL := /bin/bash
.SHELLFLAGS := -euo pipefail -c
.ONESHELL:
.PHONY: play test web serve bench release soak fuzz-long memcheck

# The game alone, opened in play/, where its pictures and result files stay between runs.
play:
	@scripts/asenna.sh play
	cmake --preset play >/dev/null
	cmake --build --preset play
	if [[ -z "$${DISPLAY:-}" && -z "$${WAYLAND_DISPLAY:-}" ]]; then
		echo "no display: the game is built (build/play/rimputin), but opening its window needs a graphical session" >&2
		exit 1
	fi
	mkdir -p play
	cp -u build/play/kuvat/tausta*.bmp play/
	cd play && exec ../build/play/rimputin

test:
	@scripts/asenna.sh test
	scripts/testaa.sh

# The game as a web page in dist/web/: index.html beside its script and WebAssembly, for any static web server.
web:
	@scripts/asenna.sh web
	cmake --preset web >/dev/null
	cmake --build --preset web
	rm -rf dist/web
	mkdir -p dist
	cp -r build/web/sivu dist/web
	ls -l dist/web

# The page of make web and the daily maze's server on one origin, on this machine: the server optimised, its
# runs in SQLite in palvelu/ (kept between runs), on 127.0.0.1 port PORT (8080 unless given), until Ctrl+C.
PORT ?= 8080
serve: web
	@scripts/asenna.sh serve
	cmake --preset serve >/dev/null
	cmake --build --preset serve
	mkdir -p palvelu
	echo "The page and the daily maze: http://127.0.0.1:$(PORT)/ (Ctrl+C stops the server)"
	exec build/serve/palvelin/rimputin-palvelin --data palvelu --host 127.0.0.1 --port $(PORT) --web dist/web

# The player's downloads into dist/, each tried as a player uses it.
release:
	@scripts/asenna.sh release
	scripts/julkaise.sh

bench:
	@scripts/asenna.sh bench
	cmake --preset bench >/dev/null
	cmake --build --preset bench
	for f in build/bench/bench/*_bench; do
		echo "== $${f##*/}"
		"$$f"
	done
	echo "== the daily maze's server on 127.0.0.1"
	build/bench/bench/palvelin_kuorma
	echo "== start-up"
	bench/kaynnistys.sh
	# The page's figures (load, main thread on the title and while playing, the playing pass) come with its tests.
	echo "== the page in Chromium"
	cmake --preset web >/dev/null
	cmake --build --preset web
	tests/web/aja.sh build/web/sivu build/bench sivu.test.mjs | grep -E '^# *(title|playing|the page)|^(title|playing)'

# Hardening runs by hand. make soak: many whole games in a row on an optimised build (RIMPUTIN_KESTO games,
# 2000 by default); make fuzz-long: each fuzz target for SUMUTUS_AIKA seconds, one after the other, on a
# corpus kept in build/fuzz/korpus; make memcheck: every native test under Valgrind in its own process.
SUMUTUS_AIKA ?= 1800
soak:
	@scripts/asenna.sh soak
	cmake --preset soak >/dev/null
	cmake --build --preset soak
	RIMPUTIN_KESTO=$${RIMPUTIN_KESTO:-2000} build/soak/tests/kestavyys/kestopeli_test

fuzz-long:
	@scripts/asenna.sh fuzz-long
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	scripts/sumuta.sh $(SUMUTUS_AIKA)

memcheck:
	@scripts/asenna.sh memcheck
	cmake --preset native-debug >/dev/null
	cmake --build --preset native-debug
	tests/kestavyys/muistitarkistus.py build/native-debug "$${TESTIT:-.}" 2

#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset: clang with address and
# undefined sanitizers) and runs each one on its seed corpus for a bounded
# time. Fails on the first finding; the crashing input is left in
# build/fuzz/artifacts/.
#
#   scripts/fuzz.sh            # about 60 seconds per target
#   scripts/fuzz.sh 3600       # an hour per target
#
# New inputs found on the way are kept in build/fuzz/work/<target>, so a
# later run carries on from there; the seeds in fuzz/corpus are never changed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [seconds per target]" >&2
  exit 2
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

targets=(fuzz_plug_main fuzz_utf8 fuzz_names fuzz_names_file fuzz_atlas_png fuzz_glyph fuzz_facegen fuzz_font_file fuzz_letters)

# The glyph-field target starts from real fonts of Debian packages (installed
# by install-deps.sh, not kept in the repository): TrueType, CFF and variable,
# and the same fonts with every glyph several em large. The one-glyph target
# starts from small fonts made by the tests' font builders and from those
# fonts cut to one character each.
font_seeds=build/fuzz/seeds/facegen
mkdir -p "$font_seeds"
debian_fonts=()
for font in /usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf \
            /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
            /usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf; do
  if [ -f "$font" ]; then
    cp -f "$font" "$font_seeds/"
    debian_fonts+=("$font")
  fi
done
build/fuzz/fuzz/lettora-fuzz-seeds build/fuzz/seeds "${debian_fonts[@]}"
# The whole-face target starts from the twelve embedded faces' source fonts, fetched
# from the npm registry; without it, it starts from the Debian fonts above.
if ! scripts/source-fonts.sh build/fuzz/seeds/font_file; then
  echo "fuzz: the source fonts could not be fetched from npm; fuzz_font_file starts from Debian's fonts" >&2
  cp -f "$font_seeds"/* build/fuzz/seeds/font_file/
fi
mkdir -p build/fuzz/artifacts
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

for target in "${targets[@]}"; do
  name=${target#fuzz_}
  work=build/fuzz/work/$name
  mkdir -p "$work"
  echo "== $target: $seconds s"
  # -timeout flags an input that runs longer than 10 s as a finding (a stall); a whole
  # face, every glyph of it, is allowed 60 s under the sanitizers. -rss_limit_mb flags
  # runaway memory.
  timeout=10
  if [ "$target" = fuzz_font_file ]; then timeout=60; fi
  if ! build/fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 \
      -artifact_prefix=build/fuzz/artifacts/"$name"- -print_final_stats=1 \
      "$work" $( [ -d fuzz/corpus/"$name" ] && echo fuzz/corpus/"$name" ) \
      $( [ -d build/fuzz/seeds/"$name" ] && echo build/fuzz/seeds/"$name" ) \
      2>build/fuzz/"$name".log; then
    tail -n 60 build/fuzz/"$name".log >&2
    echo "fuzz: $target found a fault; the input is in build/fuzz/artifacts/" >&2
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' build/fuzz/"$name".log
done
echo "fuzz: no findings"

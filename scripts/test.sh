#!/usr/bin/env bash
# Installs what is missing, builds every preset and runs every test: the
# native suite (GL tests on Mesa's llvmpipe, the Windows DLL checks and the
# Wine run), a bounded run of every libFuzzer target, and the same suite
# under address and undefined sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$jobs"
ctest --preset linux -j "$jobs"

if [ "${LETTORA_SKIP_FUZZ:-0}" != 1 ]; then
  bash scripts/fuzz.sh "${LETTORA_FUZZ_SECONDS:-60}"
fi

if [ "${LETTORA_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake --preset sanitize >/dev/null
  cmake --build --preset sanitize -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset sanitize -j "$jobs" -LE no-sanitize
fi

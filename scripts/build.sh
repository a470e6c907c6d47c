#!/usr/bin/env bash
# The main job: installs what is missing, builds the Linux module and the
# Windows DLL, and renders a preview of the default settings.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

cmake --preset linux >/dev/null
cmake --build --preset linux -j "$jobs"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"

out=out
mkdir -p "$out"
cp build/linux/VJQorFX_Lettora.so build/windows/VJQorFX_Lettora.dll "$out"/
if [ -x build/linux/lettora-render ]; then
  build/linux/lettora-render --output "$out/preview.png"
fi
echo
echo "Built: $out/VJQorFX_Lettora.dll (Windows x64) and $out/VJQorFX_Lettora.so (Linux)."
[ -f "$out/preview.png" ] && echo "Preview of the default settings: $out/preview.png"
echo "Output folder: $(pwd)/$out"

#!/usr/bin/env bash
# The main job: installs what is missing, builds the Linux module and the
# Windows DLL, and renders with lettora-render, on the built-in test picture:
# a preview of the default settings, a sheet of the ten looks and a sheet of
# the twelve fonts. Everything lands in one folder, named at the end.
# It builds only what ships (the modules and the render tool); the tests,
# benchmarks and fuzz targets build in scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

cmake --preset linux >/dev/null
cmake --build --preset linux-ship -j "$jobs"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"

out=out
mkdir -p "$out"
cp build/linux/VJQorFX_Lettora.so build/windows/VJQorFX_Lettora.dll build/windows/lettora-render.exe "$out"/
render=build/linux/lettora-render
echo "Rendering the preview and the two sheets..."
"$render" --quiet --output "$out/preview.png"
"$render" --quiet --sheet looks --output "$out/looks.png"
"$render" --quiet --sheet fonts --output "$out/fonts.png"

folder=$(cd "$out" && pwd)
echo
echo "Output folder: $folder"
echo "  VJQorFX_Lettora.dll  the plug-in for Windows FFGL hosts (copy this one file into the host's plug-in folder)"
echo "  VJQorFX_Lettora.so   the same plug-in built for Linux"
echo "  lettora-render.exe   optional check for a Windows PC: run it beside the DLL, it renders lettora.png"
echo "  preview.png          the default settings, 1920x1080"
echo "  looks.png            the ten looks"
echo "  fonts.png            the twelve fonts, one name each"
if ! command -v ffmpeg >/dev/null 2>&1; then
  echo "For MP4 clips (lettora-render --output clip.mp4) install ffmpeg: apt-get install ffmpeg"
fi

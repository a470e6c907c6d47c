#!/usr/bin/env bash
# Regenerates what the README shows from the module itself: the pictures in
# docs/ (preview, looks sheet, fonts sheet, thumbnail), the control table
# between the "controls" markers of README.md (lettora-render --list-markdown),
# and the thumbnail the module hands a host's effect browser
# (effect/thumbnail.pixels, embedded into the module).
# Builds the two targets it uses in the Linux preset's folder, or in the
# configured build folder named by LETTORA_BUILD_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."

grep -q '<!-- controls:begin -->' README.md && grep -q '<!-- controls:end -->' README.md ||
  { echo "README.md lacks the <!-- controls:begin --> and <!-- controls:end --> markers" >&2; exit 1; }
build=${LETTORA_BUILD_DIR:-build/linux}
if [ -z "${LETTORA_BUILD_DIR:-}" ]; then
  cmake --preset linux >/dev/null
fi
cmake --build "$build" --target VJQorFX_Lettora lettora-render -j "$(nproc)"
render=$build/lettora-render

mkdir -p docs
"$render" --quiet --size 960x540 --output docs/preview.png
"$render" --quiet --size 320x180 --sheet looks --output docs/looks.png
"$render" --quiet --size 320x180 --sheet fonts --output docs/fonts.png
# A face made at run time from a freely licensed font of a Debian package (fonts-dejavu-extra).
"$render" --quiet --size 960x540 --set "Names=ZÜRICH" --set "Look=Gold Stage" --set "Fit=Fit Inside" \
  --set "Font File=/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf" --output docs/own-font.png
# Names in their own scripts: letters made beyond the built-in atlases, and names shaped
# with freely licensed fonts of Debian packages (fonts-dejavu-core, fonts-noto-core,
# fonts-droid-fallback).
noto=/usr/share/fonts/truetype/noto
"$render" --quiet --size 320x180 --sheet cells --set "Look=Gold Stage" \
  --cell "Polish, Czech" --cell-set "Names=ŁUKASZ DVOŘÁK|x" \
  --cell "Romanian, Turkish" --cell-set "Font=Oswald Bold" --cell-set "Names=ȘTEFAN ŞAHİN|x" \
  --cell "Cyrillic" --cell-set "Font=Oswald Bold" --cell-set "Names=ЖЕНЯ ИВАНОВА|x" \
  --cell "Greek (DejaVu)" --cell-set "Font File=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" \
    --cell-set "Names=Σωκράτης|x" \
  --cell "Arabic (Noto)" --cell-set "Font File=$noto/NotoSansArabic-Bold.ttf" --cell-set "Names=محمد علي|x" \
  --cell "Hebrew (Noto)" --cell-set "Font File=$noto/NotoSansHebrew-Bold.ttf" --cell-set "Names=דנה לוי|x" \
  --cell "Devanagari (Noto)" --cell-set "Font File=$noto/NotoSansDevanagari-Bold.ttf" \
    --cell-set "Names=प्रिया शर्मा|x" \
  --cell "Thai (Noto)" --cell-set "Font File=$noto/NotoSansThai-Bold.ttf" --cell-set "Names=สมชาย|x" \
  --cell "Chinese (Droid)" --cell-set "Font File=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf" \
    --cell-set "Names=王小明|x" \
  --output docs/scripts.png

# The thumbnail, at the size hosts show it: a short name in a look that stays clear that
# small. It is embedded as raw values; the README shows what the rebuilt module hands over.
"$render" --quiet --size 160x120 --set "Names=QOR" --set "Look=Neon Outline" --output effect/thumbnail.pixels
cmake --build "$build" --target VJQorFX_Lettora lettora-render -j "$(nproc)"
"$render" --thumbnail docs/thumbnail.png

table=$(mktemp)
trap 'rm -f "$table" "$table.readme"' EXIT
"$render" --list-markdown >"$table"
awk -v table="$table" '
  /<!-- controls:begin -->/ { print; while ((getline line < table) > 0) print line; skipping = 1; next }
  /<!-- controls:end -->/ { skipping = 0 }
  !skipping { print }
' README.md >"$table.readme"
mv "$table.readme" README.md
echo "Updated docs/preview.png, docs/looks.png, docs/fonts.png, docs/own-font.png, docs/scripts.png, docs/thumbnail.png," \
  "effect/thumbnail.pixels" \
  "and the control table in README.md."

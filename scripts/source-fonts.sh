#!/usr/bin/env bash
# Fetches the source fonts of the twelve embedded faces from the npm registry
# (the packages and versions tools/fontgen/package.json pins) and copies the
# one file each face is made from into the given folder. Prints nothing and
# fails when npm or the registry is out of reach; callers decide whether that
# matters.
#
#   scripts/source-fonts.sh build/source-fonts
set -euo pipefail
cd "$(dirname "$0")/.."

dest=${1:?usage: scripts/source-fonts.sh FOLDER}
mkdir -p "$dest"
if [ "$(find "$dest" -name '*.ttf' | wc -l)" -ge 12 ]; then exit 0; fi

command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# "package/file inside it" for each face, as tools/fontgen/lib/faces.mjs names them.
files=$(node -e '
  import("./tools/fontgen/lib/faces.mjs").then(({ faces }) => {
    for (const f of faces) console.log(f.file);
  });' 2>/dev/null)
specs=()
for file in $files; do
  package="@expo-google-fonts/${file%%/*}"
  specs+=("$package@$(node -p "require('./tools/fontgen/package.json').dependencies['$package']" 2>/dev/null)")
done
# One npm call for all twelve: each call pays the registry's round trips again.
(cd "$work" && npm pack --silent "${specs[@]}" >/dev/null 2>&1)
for file in $files; do
  tarball=$(ls "$work"/expo-google-fonts-"${file%%/*}"-[0-9]*.tgz)
  tar -xzf "$tarball" -C "$work" "package/${file#*/}"
  cp -f "$work/package/${file#*/}" "$dest/"
  rm -rf "$work/package"
done

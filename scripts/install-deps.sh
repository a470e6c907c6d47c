#!/usr/bin/env bash
# Installs what building and testing need on a fresh Debian 12 machine, from
# Debian's packages only. Does nothing when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  libgtest-dev googletest libbenchmark-dev
  libstb-dev libdeflate-dev
  libfreetype-dev libharfbuzz-dev libfribidi-dev fonts-dejavu-core fonts-dejavu-extra fonts-cantarell fonts-inter-variable
  libharfbuzz-bin fonts-noto-core fonts-droid-fallback
  locales
  libegl-dev libopengl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev
  wine wine64 xvfb xauth
  clang libclang-rt-14-dev llvm
  unicode-data python3
)

# Debian ships libdeflate, FreeType, HarfBuzz and FriBidi for mingw-w64 only as
# source: the Windows build compiles them from Debian's source packages,
# unpacked under here (one folder each, named after the source package).
source_root=/usr/local/src

if [ "$(id -u)" -ne 0 ]; then
  sudo=sudo
else
  sudo=
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  echo "Packages installed."
fi

# apt-get source needs a deb-src entry; add one for the archive the machine
# already installs bookworm from, unless one is there.
ensure_deb_src() {
  if apt-get source --print-uris "$1" >/dev/null 2>&1; then
    return
  fi
  site=$(apt-get indextargets --format '$(SITE)' 'Created-By: Packages' 'Codename: bookworm' | head -n 1)
  site=${site:-http://deb.debian.org/debian}
  keyring=
  if [ -f /usr/share/keyrings/debian-archive-keyring.gpg ]; then
    keyring="Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
  fi
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\n%s\n' "$site" "$keyring" \
    | $sudo tee /etc/apt/sources.list.d/lettora-deb-src.sources >/dev/null
  $sudo apt-get update -qq
}

# Unpacks Debian's source package NAME into $source_root/NAME, unless a file
# that only a complete unpack has (MARKER, relative to the folder) is there.
fetch_source() {
  name=$1
  marker=$2
  target=$source_root/$name
  if [ -f "$target/$marker" ]; then
    return
  fi
  echo "Fetching Debian's $name source package into $target"
  ensure_deb_src "$name"
  work=$(mktemp -d)
  (cd "$work" && apt-get source -qq "$name" >/dev/null 2>&1) || { echo "apt-get source $name failed"; exit 1; }
  unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$name-*" | head -n 1)
  [ -n "$unpacked" ] && [ -f "$unpacked/$marker" ] || { echo "$name source not found after apt-get source"; exit 1; }
  $sudo mkdir -p "$source_root"
  $sudo rm -rf "$target"
  $sudo mv "$unpacked" "$target"
  rm -rf "$work"
  echo "$name source in $target."
}

fetch_source libdeflate libdeflate.h
fetch_source freetype CMakeLists.txt
fetch_source harfbuzz src/harfbuzz.cc
fetch_source fribidi lib/fribidi.h

if [ ${#missing[@]} -eq 0 ]; then
  echo "All build and test packages are installed."
fi

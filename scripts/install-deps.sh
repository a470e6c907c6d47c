#!/usr/bin/env bash
# Installs what building and testing need on a fresh Debian 12 machine, from
# Debian's packages only. Does nothing when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  libgtest-dev googletest libbenchmark-dev
  libstb-dev libdeflate-dev libfreetype-dev libharfbuzz-dev fonts-dejavu-core fonts-cantarell fonts-inter-variable
  locales
  libegl-dev libopengl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev
  wine wine64 xvfb xauth
  clang libclang-rt-14-dev llvm
)

# Debian ships libdeflate for mingw-w64 only as source: the Windows build
# compiles its decompressor from Debian's source package, unpacked here.
libdeflate_source=/usr/local/src/libdeflate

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

if [ ! -f "$libdeflate_source/libdeflate.h" ]; then
  echo "Fetching Debian's libdeflate source package into $libdeflate_source"
  # apt-get source needs a deb-src entry; add one for the archive the
  # machine already installs bookworm from, unless one is there.
  if ! apt-get source --print-uris libdeflate >/dev/null 2>&1; then
    site=$(apt-get indextargets --format '$(SITE)' 'Created-By: Packages' 'Codename: bookworm' | head -n 1)
    site=${site:-http://deb.debian.org/debian}
    keyring=
    if [ -f /usr/share/keyrings/debian-archive-keyring.gpg ]; then
      keyring="Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
    fi
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\n%s\n' "$site" "$keyring" \
      | $sudo tee /etc/apt/sources.list.d/lettora-deb-src.sources >/dev/null
    $sudo apt-get update -qq
  fi
  work=$(mktemp -d)
  (cd "$work" && apt-get source -qq libdeflate >/dev/null 2>&1) || { echo "apt-get source libdeflate failed"; exit 1; }
  unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'libdeflate-*' | head -n 1)
  [ -f "$unpacked/libdeflate.h" ] || { echo "libdeflate source not found after apt-get source"; exit 1; }
  $sudo mkdir -p "$(dirname "$libdeflate_source")"
  $sudo rm -rf "$libdeflate_source"
  $sudo mv "$unpacked" "$libdeflate_source"
  rm -rf "$work"
  echo "libdeflate source in $libdeflate_source."
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "All build and test packages are installed."
fi

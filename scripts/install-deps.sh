#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when some are missing.
# As root it installs them; otherwise it names what is missing and stops.
set -euo pipefail

packages=(
  cmake g++ make pkg-config python3 clang-format
  qt6-base-dev libsqlcipher-dev libzip-dev libzint-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core
  sqlcipher sqlite3 unzip zip libxml2-utils
  qt6-translations-l10n
  poppler-utils zbar-tools unrtf
  libssl-dev fp-utils
  desktop-file-utils dpkg-dev file
  help2man pandoc lintian appstream man-db
  clang libclang-rt-14-dev llvm
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them as root (sudo apt-get install ${missing[*]}) or run this script as root." >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs whatever Debian packages of the given lists are missing (by
# default scripts/packages.txt, what the build and the tests need), and
# upgrades those installed older than a line's `NAME >= VERSION` asks.
# Prints nothing and changes nothing when all of them are there.
# Usage: setup.sh [LIST...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ $# -gt 0 ] || set -- "$here/packages.txt"

mapfile -t lines < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$@")
wanted=()
declare -A least=()
for line in "${lines[@]}"; do
  read -r package relation version <<<"$line"
  wanted+=("$package")
  if [ -n "${relation:-}" ]; then
    [ "$relation" = ">=" ] && [ -n "${version:-}" ] ||
      { echo "setup: cannot read the package line '$line' (NAME or NAME >= VERSION)" >&2; exit 1; }
    least[$package]=$version
  fi
done
installed_version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true; }
too_old() { [ -n "${least[$1]:-}" ] && ! dpkg --compare-versions "$(installed_version "$1")" ge "${least[$1]}"; }
# A package counts as there when it is installed or when an installed package
# provides it (a Node.js build that carries its own npm conflicts with
# Debian's npm, and asking for both would fail).
provided=$(dpkg-query -W -f='${Status}|${Provides}\n' 2>/dev/null |
  sed -n 's/^install ok installed|//p' | tr ',' '\n' | sed -e 's/(.*)//' -e 's/[[:space:]]//g')
missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] && ! too_old "$package" && continue
  [ "$status" != "install ok installed" ] && grep -qx -- "$package" <<<"$provided" && continue
  missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
echo "setup: installing ${missing[*]}"
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
   ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
for package in "${!least[@]}"; do
  if too_old "$package"; then
    echo "setup: $package $(installed_version "$package") is installed, but ${least[$package]} or later is needed and apt offers no newer one (on Debian 12 it comes with the security updates: add bookworm-security to apt's sources)" >&2
    exit 1
  fi
done

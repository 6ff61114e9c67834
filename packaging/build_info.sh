#!/usr/bin/env bash
# Prints what built a release: the Debian release, and the installed package
# of each tool and library whose version decides the modules' bytes, found
# from the files the build used (so that a renamed package is still found).
# Usage: build_info.sh VERSION COMPILER LINKER ART-TOOL WINE FONT...
set -euo pipefail
[ $# -ge 5 ] || { echo "usage: build_info.sh VERSION COMPILER LINKER ART-TOOL WINE FONT..." >&2; exit 2; }
version=$1 compiler=$2 linker=$3 art_tool=$4 wine=$5
shift 5
fonts=("$@")

fail() { echo "build_info: $*" >&2; exit 1; }

# "package version" of the installed package that holds FILE. Debian moved
# /lib into /usr: a path is looked up as given, resolved, and with /usr
# added or taken away.
owner() {
  local file=$1 real path package
  real=$(readlink -f "$file") || fail "$file does not exist"
  for path in "$file" "$real" "/usr$real" "${real#/usr}"; do
    package=$(dpkg-query -S "$path" 2>/dev/null | grep -v '^diversion' | head -n1 | sed 's/: .*//') || true
    if [ -n "$package" ]; then
      echo "$package $(dpkg-query -W -f='${Version}' "$package")"
      return
    fi
  done
  fail "no installed package holds $file"
}

command_path() {
  local path
  path=$(command -v "$1") || fail "$1 is not installed"
  echo "$path"
}

# The shared library of the art tool whose file name starts with NAME.
linked_library() {
  local path
  path=$(ldd "$art_tool" | awk -v name="$1" 'index($1, name) == 1 && $2 == "=>" { print $3; exit }')
  [ -n "$path" ] || fail "$art_tool does not link $1"
  echo "$path"
}

[ -r /etc/os-release ] || fail "/etc/os-release is missing: not a Debian system?"
debian=$(. /etc/os-release && echo "$PRETTY_NAME")
point_release=$(cat /etc/debian_version 2>/dev/null || echo unknown)
compiler_path=$(command_path "$compiler")

# Every value is taken before anything is printed: a lookup that fails
# inside a command's arguments would not stop the script.
compiler_package=$(owner "$compiler_path")
linker_package=$(owner "$(command_path "$linker")")
kernel32=$("$compiler_path" -print-file-name=libkernel32.a)
runtime_package=$(owner "$kernel32")
rsvg_library=$(linked_library librsvg-2.so)
rsvg_package=$(owner "$rsvg_library")
cairo_library=$(linked_library libcairo.so)
cairo_package=$(owner "$cairo_library")
quantiser_library=$(linked_library libimagequant.so)
quantiser_package=$(owner "$quantiser_library")
font_packages=()
for font in "${fonts[@]}"; do
  package=$(owner "$font")
  font_packages+=("$package ($(basename "$font"))")
done
wine_path=$(command_path "$wine")
wine_package=$(owner "$wine_path")

row() { printf '%-15s %s\n' "$1:" "$2"; }
echo "Kel panel $version: what built these files"
echo
row Debian "$debian, $point_release"
row compiler "$compiler_package"
row binutils "$linker_package"
row mingw-w64 "$runtime_package"
row librsvg "$rsvg_package"
row cairo "$cairo_package"
row libimagequant "$quantiser_package"
for package in "${font_packages[@]}"; do
  row font "$package"
done
row Wine "$wine_package"
echo
echo "Built again on the same Debian release, the modules come out byte for byte"
echo "the same. On another release the compiler and binutils lay out the code"
echo "differently and libimagequant picks the 8-bit pictures' palettes differently,"
echo "so the bytes differ."

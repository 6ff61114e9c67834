#!/usr/bin/env bash
# Prints what built a release: the Debian release, and the installed package
# and version of every tool, library, header and font whose files went into
# the release's bytes, found from those files (so that a renamed package is
# still found). Every shared library the art tool loads is listed too: its
# text stack (Pango, HarfBuzz, FreeType, fontconfig) sets the legends.
# Usage: build_info.sh VERSION ART-TOOL ROLE=FILE...
#   ROLE=FILE: a file the build used and what it is (compiler=/usr/bin/...);
#   a role given several files is printed once per package.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: build_info.sh VERSION ART-TOOL ROLE=FILE..." >&2; exit 2; }
version=$1 art_tool=$2
shift 2

fail() { echo "build_info: $*" >&2; exit 1; }

# "package version" of the installed package that holds FILE. Debian moved
# /lib into /usr: a path is looked up as given, resolved, and with /usr
# added or taken away.
owner() {
  local file=$1 real path package
  real=$(readlink -f "$file") || fail "$file does not exist"
  [ -e "$real" ] || fail "$file does not exist"
  for path in "$file" "$real" "/usr$real" "${real#/usr}"; do
    package=$(dpkg-query -S "$path" 2>/dev/null | grep -v '^diversion' | head -n1 | sed 's/: .*//') || true
    if [ -n "$package" ]; then
      echo "$package $(dpkg-query -W -f='${Version}' "$package")"
      return
    fi
  done
  fail "no installed package holds $file"
}

# The shared libraries the art tool loads, as "NAME PATH" lines.
[ -x "$art_tool" ] || fail "$art_tool is not built"
libraries=$(ldd "$art_tool" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }')
[ -n "$libraries" ] || fail "ldd lists no library of $art_tool"
library_path() {
  local path
  path=$(awk -v name="$1" 'index($1, name) == 1 { print $2; exit }' <<<"$libraries")
  [ -n "$path" ] || fail "$art_tool does not link $1"
  echo "$path"
}

[ -r /etc/os-release ] || fail "/etc/os-release is missing: not a Debian system?"
debian=$(. /etc/os-release && echo "$PRETTY_NAME")
point_release=$(cat /etc/debian_version 2>/dev/null || echo unknown)

# Every row is looked up before anything is printed: a lookup that fails
# inside a command's arguments would not stop the script.
rows=()
add_row() {
  local role=$1 package
  package=$(owner "$2")
  printf '%s\n' "${rows[@]}" | grep -qxF "$role|$package" || rows+=("$role|$package")
}
for argument in "$@"; do
  [[ $argument == ?*=?* ]] || fail "'$argument' is not ROLE=FILE"
  add_row "${argument%%=*}" "${argument#*=}"
done
named=(librsvg=librsvg-2.so cairo=libcairo.so Pango=libpango-1.0.so HarfBuzz=libharfbuzz.so
       FreeType=libfreetype.so fontconfig=libfontconfig.so libimagequant=libimagequant.so)
for entry in "${named[@]}"; do
  add_row "${entry%%=*}" "$(library_path "${entry#*=}")"
done
listed=$(printf '%s\n' "${rows[@]}" | cut -d'|' -f2)
while read -r _ path; do
  package=$(owner "$path")
  grep -qxF "$package" <<<"$listed" && continue
  listed+=$'\n'$package
  rows+=("art library|$package")
done <<<"$libraries"

echo "Kel panel $version: what built these files"
echo
printf '%-15s %s\n' "Debian:" "$debian, $point_release"
for row in "${rows[@]}"; do
  printf '%-15s %s\n' "${row%%|*}:" "${row#*|}"
done
echo
echo "Built again on the same Debian release with these packages, the release"
echo "comes out byte for byte the same, whatever folder it is built in. On"
echo "another release the compiler and binutils lay out the code differently and"
echo "libimagequant picks the 8-bit pictures' palettes differently, so the bytes"
echo "differ."

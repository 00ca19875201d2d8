#!/usr/bin/env bash
# The generated sample compiles against the run-time kit:
#   1. copies examples/ into a fresh folder of the build tree and generates
#      the application with tqgen, the "Other" compiler and a fixed date:
#      with the native tqgen when there is one, and with tqgen.exe under
#      Wine when the build tree has it;
#   2. when both ran, their outputs must be the same files with the same
#      bytes; the one line allowed to differ is the makefile's "SD = " line,
#      which holds the source directory in each platform's own path form
#      (/dir/kit natively, Z:\dir\kit under Wine);
#   3. checks every generated .cpp with `i686-w64-mingw32-g++ -fsyntax-only`
#      and the flags of MAKEFILE.OTH (-I. -I<kit> -Wno-write-strings), and
#      compiles the resource script with `i686-w64-mingw32-windres -I.
#      -I<kit>`. A name that the generated code uses and the kit's headers do
#      not declare is listed by name.
#
#   compile-check-sample.sh [--build DIR] [--kit DIR] [--tqgen PROGRAM] [--wine-tqgen EXE]
#
#   --build       the win32 build tree (default build/win32); the work goes
#                 to DIR/compile-check/
#   --kit         the source directory to generate and compile with (default:
#                 DIR/kit when it holds MAKEFILE.OTH and generic.hpp, else one
#                 put together from kit/ and kit/include/ of the source tree)
#   --tqgen       the native tqgen (default build/native/bin/tqgen, when there)
#   --wine-tqgen  tqgen.exe, run under Wine (default DIR/bin/tqgen.exe, when
#                 there)
#
# Exit code 0 when everything holds, 1 when something fails (it says what),
# 2 for a wrong command line or a missing tool.
set -uo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$src/build/win32
kit="" tqgen="" wine_tqgen=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --kit) kit=$2; shift 2 ;;
    --tqgen) tqgen=$2; shift 2 ;;
    --wine-tqgen) wine_tqgen=$2; shift 2 ;;
    *) sed -n '2,29p' "$0" >&2; exit 2 ;;
  esac
done
say() { echo "compile-check: $*"; }
usage_fail() { echo "compile-check: $*" >&2; exit 2; }
build=$(cd "$build" 2>/dev/null && pwd) || usage_fail "no build tree $build"
# Plain quotes in the messages, for the list of missing names.
export LC_ALL=C
cxx=i686-w64-mingw32-g++
windres=i686-w64-mingw32-windres
for t in $cxx $windres cmp; do
  command -v $t >/dev/null || usage_fail "missing $t (run scripts/install-deps.sh)"
done
[ -z "$tqgen" ] && [ -x "$src/build/native/bin/tqgen" ] && tqgen=$src/build/native/bin/tqgen
[ -z "$wine_tqgen" ] && [ -f "$build/bin/tqgen.exe" ] && wine_tqgen=$build/bin/tqgen.exe
[ -z "$tqgen" ] || [ -x "$tqgen" ] || usage_fail "no program $tqgen"
[ -z "$wine_tqgen" ] || [ -f "$wine_tqgen" ] || usage_fail "no program $wine_tqgen"
[ -n "$tqgen$wine_tqgen" ] || usage_fail "no tqgen: neither build/native/bin/tqgen nor $build/bin/tqgen.exe"
if [ -n "$wine_tqgen" ]; then
  command -v wine >/dev/null || usage_fail "missing wine (run scripts/install-deps.sh)"
fi

out=$build/compile-check
mkdir -p "$out" || usage_fail "cannot make $out"
failed=0
fail() { echo "compile-check: FAILED: $*" >&2; failed=1; }
# A Linux path as Wine's programs see it: drive Z: is the root.
winpath() { echo "Z:$(echo "$1" | sed 's,/,\\,g')"; }

# --- the source directory ------------------------------------------------------
if [ -z "$kit" ]; then
  if [ -f "$build/kit/MAKEFILE.OTH" ] && [ -f "$build/kit/generic.hpp" ]; then
    kit=$build/kit
  else
    kit=$out/kit
    rm -rf "$kit" && mkdir -p "$kit" || usage_fail "cannot make $kit"
    find "$src/kit" -maxdepth 1 -type f ! -name '*.md' ! -name CMakeLists.txt -exec cp {} "$kit/" \;
    cp "$src/kit/include/"* "$kit/" 2>/dev/null
  fi
fi
kit=$(cd "$kit" 2>/dev/null && pwd) || usage_fail "no kit $kit"
for f in MAKEFILE.OTH Main.skm Frame.skf MDI.DEF generic.hpp; do
  [ -f "$kit/$f" ] || usage_fail "the kit $kit has no $f"
done
say "kit: $kit"

# --- 1. generate ---------------------------------------------------------------
desktops=("$src"/examples/*.TQN)
[ ${#desktops[@]} -eq 1 ] && [ -f "${desktops[0]}" ] || usage_fail "examples/ should hold one desktop file"
name=$(basename "${desktops[0]}" .TQN)
date=01/02/24

# Copies the sample into $out/$1 and generates it there; the settings file
# names the kit as the given form of the path.
generate() {
  local where=$out/$1 kit_as=$2
  rm -rf "$where" && mkdir -p "$where" && cp -a "$src/examples/." "$where/" || return 1
  printf '[Tarquil]\r\nCompiler=Other\r\nTarquilSource=%s\r\nUserName=Sample Developer\r\nCompanyName=Corner Shop\r\n[FileAccessDLLs]\r\nDLL1=XBASE .DBF QXB.DLL\r\nDLL2=TQC3 .TQB TQC3.DLL\r\n' \
    "$kit_as" > "$out/$1.ini"
}

generated=()   # the folders generated, the first one is compiled
if [ -n "$tqgen" ]; then
  say "generating $name with $tqgen"
  generate native "$kit" || usage_fail "cannot copy the sample"
  "$tqgen" --ini "$out/native.ini" --source "$kit" --date $date "$out/native/$name.TQN" \
    > "$out/native.log" 2>&1
  rc=$?
  cat "$out/native.log"
  if [ $rc -ne 0 ]; then fail "tqgen ended with $rc"; else generated+=(native); fi
fi
if [ -n "$wine_tqgen" ]; then
  say "generating $name with $wine_tqgen under Wine"
  generate wine "$(winpath "$kit")" || usage_fail "cannot copy the sample"
  export TQ_BUILD_DIR=$build
  export TQ_WINEPREFIX=$out/wineprefix
  "$src/scripts/wine-run.sh" "$wine_tqgen" --ini "$(winpath "$out/wine.ini")" \
    --source "$(winpath "$kit")" --date $date "$(winpath "$out/wine/$name.TQN")" \
    > "$out/wine.log" 2>&1
  rc=$?
  cat "$out/wine.log"
  if [ $rc -ne 0 ]; then fail "tqgen.exe ended with $rc under Wine"; else generated+=(wine); fi
fi
[ ${#generated[@]} -gt 0 ] || { echo "compile-check: nothing generated" >&2; exit 1; }

# --- 2. the same output on both platforms --------------------------------------
if [ ${#generated[@]} -eq 2 ]; then
  a=$out/native b=$out/wine
  mapfile -t files_a < <(cd "$a" && ls -1)
  mapfile -t files_b < <(cd "$b" && ls -1)
  if [ "${files_a[*]}" != "${files_b[*]}" ]; then
    fail "native and Wine runs wrote different files:"
    diff <(printf '%s\n' "${files_a[@]}") <(printf '%s\n' "${files_b[@]}") >&2
  fi
  same=0
  for f in "${files_a[@]}"; do
    [ -f "$b/$f" ] || continue
    if [ "$f" = "$name.MAK" ]; then
      sd_a=$(sed -n '6p' "$a/$f" | tr -d '\r') sd_b=$(sed -n '6p' "$b/$f" | tr -d '\r')
      [ "$sd_a" = "SD = $kit" ] || fail "native $f line 6 is [$sd_a], not [SD = $kit]"
      [ "$sd_b" = "SD = $(winpath "$kit")" ] || fail "Wine $f line 6 is [$sd_b], not [SD = $(winpath "$kit")]"
      cmp -s <(sed '6d' "$a/$f") <(sed '6d' "$b/$f") || { fail "$f differs beyond its SD line"; continue; }
    elif ! cmp -s "$a/$f" "$b/$f"; then
      fail "$f differs between the native and the Wine run: $(cmp "$a/$f" "$b/$f" 2>&1)"
      continue
    fi
    same=$((same + 1))
  done
  say "native and Wine output: $same of ${#files_a[@]} files the same"
fi

# --- 3. compile ------------------------------------------------------------------
work=$out/${generated[0]}
mapfile -t sources < <(cd "$work" && ls -1 -- *.cpp 2>/dev/null)
# Every generated source: the main file, the frame file, the window file.
for f in "$name.cpp" "${name:0:6}MM.cpp" "${name:0:6}DD.cpp"; do
  [ -f "$work/$f" ] || fail "tqgen wrote no $f"
done
missing=()
for f in "${sources[@]}"; do
  if (cd "$work" && $cxx -fsyntax-only -I. -I"$kit" -Wno-write-strings "$f") > "$out/$f.log" 2>&1; then
    say "$f: compiles"
  else
    fail "$f does not compile (messages in $out/$f.log):"
    grep -E 'error' "$out/$f.log" | head -40 >&2
    # The names the kit does not declare, and the headers it lacks.
    mapfile -t -O ${#missing[@]} missing < <(sed -n \
      -e "s/.*error: '\([^']*\)' \(was not declared\|has not been declared\|does not name a type\|is not a member of\).*/\1/p" \
      -e "s/.*error: \(.*\) is not a member of .*/\1/p" \
      -e "s/.*fatal error: \([^:]*\): No such file.*/\1 (header)/p" "$out/$f.log")
  fi
done
if (cd "$work" && $windres -I. -I"$kit" -O coff -o "$out/$name.res" "$name.rc") > "$out/$name.rc.log" 2>&1; then
  say "$name.rc: compiles"
else
  fail "$name.rc does not compile (messages in $out/$name.rc.log):"
  head -40 "$out/$name.rc.log" >&2
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "compile-check: names the kit's headers lack:" >&2
  printf '%s\n' "${missing[@]}" | sort -u | sed 's/^/  /' >&2
fi

if [ $failed -ne 0 ]; then
  echo "compile-check: FAILED" >&2
  exit 1
fi
say "passed"

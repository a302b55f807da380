#!/bin/sh
# Checks what a shipped module shows the loader.
#   check-module-binary.sh plugin FILE   - exports nothing; binds the framework by name
#   check-module-binary.sh core FILE     - depends on nothing but the system
# Windows files are checked with the MinGW objdump, Linux files with readelf and nm.
set -eu
kind=$1
file=$2
fail() { echo "$file: $*" >&2; exit 1; }

case "$file" in
*.dll)
  dump=$(i686-w64-mingw32-objdump -p "$file")
  i686-w64-mingw32-objdump -f "$file" | grep -q "file format pei-i386" || fail "not a PE32 i386 file"
  echo "$dump" | grep -q "^Characteristics.*DLL" || echo "$dump" | grep -q "DLL$" || fail "not a DLL"
  if echo "$dump" | grep -q "There is an export table"; then
    names=$(echo "$dump" | sed -n 's/^[[:space:]]*\[Name Pointer\/Ordinal\] Table[[:space:]]*//p')
    [ "$kind" = core ] || [ "$names" = 00000000 ] || fail "exports $names names"
  fi
  imports=$(echo "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  for import in $imports; do
    case "$import" in
    kernel32.dll | msvcrt.dll) ;;
    nuv_core.dll | nuv_core_d.dll) [ "$kind" = plugin ] || fail "imports $import" ;;
    *) fail "imports $import" ;;
    esac
  done
  echo "$file: imports $(echo $imports)"
  ;;
*.so)
  if [ "$kind" = plugin ]; then
    ours=$(nm -D --defined-only "$file" | grep -v -E ' (_init|_fini|_edata|_end|__bss_start)$' || true)
    [ -z "$ours" ] || fail "defines dynamic symbols: $ours"
    readelf -d "$file" | grep -q "(FLAGS).*BIND_NOW" || fail "not bound immediately"
  fi
  echo "$file: $(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')"
  ;;
*) fail "unknown kind of file" ;;
esac

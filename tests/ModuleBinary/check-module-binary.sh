#!/bin/sh
# Checks what a shipped module shows the loader.
#   check-module-binary.sh plugin FILE   - exports nothing; binds the framework by name
#   check-module-binary.sh core FILE     - exports the framework's operations and nothing else
#                                          (none of its inner parts, nor the Unicode library
#                                          linked into it); depends on nothing but the system
# Windows files are checked with the MinGW objdump, Linux files with readelf and nm.
set -eu
kind=$1
file=$2
fail() { echo "$file: $*" >&2; exit 1; }

# The framework operations the plug-in binds by name, and nothing else of the framework's.
framework_operations=$(printf '%s\n' \
  _ZN3nuv11LogListenerC2Ev \
  _ZN3nuv3Log11addListenerEPNS_11LogListenerE \
  _ZN3nuv3Log14removeListenerEPNS_11LogListenerE \
  _ZN3nuv7Console16setTextAttributeEm \
  _ZN3nuv7Console17setCursorPositionERKNS_6TPointIlEE \
  _ZN3nuv7Console19getScreenBufferInfoERNS_23ConsoleScreenBufferInfoE \
  _ZN3nuv7Console6outputEPKwz | sort)
# What the core exports: every framework operation.
framework_exports=$(printf '%s\n' $framework_operations \
  _ZN3nuv11LogListenerC1Ev \
  _ZN3nuv3Log4infoEPKwz \
  _ZN3nuv3Log5debugEPKwz \
  _ZN3nuv3Log5errorEPKwz \
  _ZN3nuv3Log6resultEb \
  _ZN3nuv3Log7warningEPKwz \
  _ZN3nuv7Console15firstWriteErrorEv | sort)
check_core_exports() {
  [ "$kind" = core ] || return 0
  [ "$1" = "$framework_exports" ] || fail "exports these names: $(echo $1)"
}
check_framework_imports() {
  [ "$kind" = plugin ] || return 0
  [ "$1" = "$framework_operations" ] || fail "binds these framework operations: $(echo $1)"
}

case "$file" in
*.dll)
  dump=$(i686-w64-mingw32-objdump -p "$file")
  i686-w64-mingw32-objdump -f "$file" | grep -q "file format pei-i386" || fail "not a PE32 i386 file"
  echo "$dump" | grep -q "^Characteristics.*DLL" || echo "$dump" | grep -q "DLL$" || fail "not a DLL"
  if echo "$dump" | grep -q "There is an export table"; then
    names=$(echo "$dump" | sed -n 's/^[[:space:]]*\[Name Pointer\/Ordinal\] Table[[:space:]]*//p')
    [ "$kind" = core ] || [ "$names" = 00000000 ] || fail "exports $names names"
  fi
  check_core_exports "$(echo "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/^[[:space:]]*\[ *[0-9]+\]/ { print $NF }' | sort)"
  imports=$(echo "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  for import in $imports; do
    case "$import" in
    kernel32.dll | msvcrt.dll) ;;
    nuv_core.dll | nuv_core_d.dll) [ "$kind" = plugin ] || fail "imports $import" ;;
    *) fail "imports $import" ;;
    esac
  done
  check_framework_imports "$(echo "$dump" | sed -n '/DLL Name: nuv_core/,/^$/p' | awk '$3 ~ /^_ZN3nuv/ { print $3 }' | sort)"
  echo "$file: imports $(echo $imports)"
  ;;
*.so)
  if [ "$kind" = plugin ]; then
    ours=$(nm -D --defined-only "$file" | grep -v -E ' (_init|_fini|_edata|_end|__bss_start)$' || true)
    [ -z "$ours" ] || fail "defines dynamic symbols: $ours"
    readelf -d "$file" | grep -q "(FLAGS).*BIND_NOW" || fail "not bound immediately"
    check_framework_imports "$(nm -D --undefined-only "$file" | awk '$2 ~ /^_ZN3nuv/ { print $2 }' | sort)"
  fi
  check_core_exports "$(nm -D --defined-only "$file" | awk '{ print $3 }' | grep -v -E '^(_init|_fini|_edata|_end|__bss_start)$' | sort)"
  echo "$file: $(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')"
  ;;
*) fail "unknown kind of file" ;;
esac

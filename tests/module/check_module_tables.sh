#!/usr/bin/env bash
# Checks what a built module shows the system loader: exactly the two FFGL
# entry points exported, and (for the Windows DLL) only system DLLs imported,
# so it loads on a machine with nothing but Windows and a GPU driver.
# Usage: check_module_tables.sh linux|windows MODULE
# Exit 77 (skipped) when the module has not been built.
set -u
kind=$1
module=$2
if [ ! -f "$module" ]; then
  echo "SKIP: $module has not been built"
  exit 77
fi
fail=0
expected_exports=$'SetLogCallback\nplugMain'

if [ "$kind" = linux ]; then
  exports=$(nm -D --defined-only "$module" | awk '{print $3}' | sort)
else
  dump=$(x86_64-w64-mingw32-objdump -p "$module") || { echo "FAIL: objdump could not read $module"; exit 1; }
  exports=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' \
    | sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*\([^[:space:]]*\)$/\1/p' | sort)
  imports=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u)
  echo "imports:"; printf '  %s\n' $imports
  for dll in $imports; do
    case "${dll^^}" in
      KERNEL32.DLL|OPENGL32.DLL|MSVCRT.DLL|USER32.DLL|GDI32.DLL) ;;
      *) echo "FAIL: imports $dll, which a bare Windows machine may not have"; fail=1 ;;
    esac
  done
  printf '%s\n' "$imports" | grep -qi '^KERNEL32.dll$' || { echo "FAIL: no KERNEL32 import found (objdump output not understood?)"; fail=1; }
fi

echo "exports:"; printf '  %s\n' $exports
if [ "$exports" != "$expected_exports" ]; then
  echo "FAIL: exports must be exactly plugMain and SetLogCallback"
  fail=1
fi
[ $fail -eq 0 ] && echo "PASS: $module"
exit $fail

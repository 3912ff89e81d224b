#!/usr/bin/env bash
# Runs the layer check on small source trees made in a scratch folder: each row puts one include
# line into one file and says whether the check must accept it.
# Usage: check_layers_test.sh <check script> <scratch folder>
set -uo pipefail
check=$1
scratch=$2

rows=(
  # expected | file                       | include line
  "pass|platform/files.cpp|#include \"platform/files.h\""
  "pass|platform/files.cpp|#include <vector>"
  "pass|firmware/nodes.cpp|#include \"platform/bytes.h\""
  "pass|resources/panel.cpp|#include \"firmware/nodes.h\""
  "pass|shell/language.cpp|#include \"firmware/context.h\""
  "pass|editors/hexmodel.cpp|#include \"resources/panel.h\""
  "pass|shell/windows/mainform.cpp|#include <QMainWindow>"
  "pass|shell/windows/mainform.cpp|#include \"editors/windows/hexwindow.h\""
  "pass|editors/windows/hexwindow.cpp|#include <QtWidgets/QWidget>"
  "fail|platform/bmpfile.h|#include \"firmware/bytes.h\""
  "fail|platform/files.cpp|#include \"shell/appstate.h\""
  "fail|platform/files.cpp|#include \"../firmware/bytes.h\""
  "fail|firmware/firmware.h|#include \"shell/appstate.h\""
  "fail|firmware/fonts.cpp|  #  include \"editors/fontmodel.h\""
  "fail|resources/panel.cpp|#include <shell/appstate.h>"
  "fail|firmware/nodes.cpp|#include \"resources/panel.h\""
  "fail|firmware/nodes.cpp|#include \"nodes.h\""
  "fail|shell/language.cpp|#include \"shell/windows/mainform.h\""
  "fail|shell/language.cpp|#include <QString>"
  "fail|editors/hexmodel.cpp|#include \"editors/windows/hexwindow.h\""
  "fail|editors/hexmodel.h|#include <QtCore/QByteArray>"
  "fail|platform/prompt.h|#include <qglobal.h>"
)

failures=0
n=0
for row in "${rows[@]}"; do
  IFS='|' read -r expected file line <<<"$row"
  n=$((n + 1))
  tree="$scratch/case$n"
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\n' "$line" >"$tree/$file"
  if "$check" "$tree" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$expected" ]; then
    echo "expected $expected, got $got: $file: $line" >&2
    failures=$((failures + 1))
  fi
done
rm -rf "$scratch"
exit $((failures > 0))

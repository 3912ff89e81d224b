#!/usr/bin/env bash
# Fails when an #include crosses the layers of the source tree, which point one way:
#   platform/                      includes nothing of ours outside platform/
#   firmware/, resources/          include nothing of shell/ or editors/
#   firmware/                      includes nothing of resources/
#   the core (all of the above and shell/, editors/ outside their windows/ folders)
#                                  includes no Qt header and nothing of shell/windows/ or
#                                  editors/windows/, and names each header of ours from the root
# Usage: check-layers.sh [source root]; the root defaults to the repository this script is in.
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

ours='(firmware|resources|shell|editors|platform)/'
windows='(shell|editors)/windows/'
qt='(Qt|Q[A-Z]|q[a-z0-9_]+\.h>)'
failed=0

# The include lines of the sources below the given folders (missing folders are skipped), as
# "file:line:text"; the folders shell/windows/ and editors/windows/ are left out.
includes() {
  local dirs=()
  for d in "$@"; do [ -d "$d" ] && dirs+=("$d"); done
  [ ${#dirs[@]} -eq 0 ] && return 0
  grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    '^[[:space:]]*#[[:space:]]*include' "${dirs[@]}" | grep -vE "^$windows" || true
}

# Reports every include line of the folders that matches the pattern.
forbid() {
  local what=$1 pattern=$2
  shift 2
  local hits
  hits=$(includes "$@" | grep -E "#[[:space:]]*include[[:space:]]*[<\"]$pattern" || true)
  if [ -n "$hits" ]; then
    echo "Includes that cross the layers ($what):" >&2
    echo "$hits" >&2
    failed=1
  fi
}

forbid "platform/ includes only platform/" '(firmware|resources|shell|editors)/' platform
forbid "firmware/ and resources/ include no shell/ or editors/" '(shell|editors)/' \
  firmware resources
forbid "firmware/ includes no resources/" 'resources/' firmware
forbid "the core includes no window" "$windows" platform firmware resources shell editors
forbid "the core includes no Qt header" "$qt" platform firmware resources shell editors

# A quoted include names its folder from the root ("firmware/nodes.h"), so that none of the rules
# above can be passed by a relative path.
hits=$(includes platform firmware resources shell editors |
  grep -E '#[[:space:]]*include[[:space:]]*"' |
  grep -vE "#[[:space:]]*include[[:space:]]*\"$ours" || true)
if [ -n "$hits" ]; then
  echo "Includes that do not name their folder from the root:" >&2
  echo "$hits" >&2
  failed=1
fi

exit $failed

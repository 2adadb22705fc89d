#!/usr/bin/env bash
# Fails when a file includes a header of a layer or folder above its own. Each folder lists the
# folders it may include besides its own; apps, tests, bench, fuzz and plugins may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

framework_base="framework/core"
declare -A allowed=(
  [engine]=""
  [framework/core]=""
  [framework/graphics]="$framework_base"
  [framework/backends]="$framework_base framework/graphics"
  # The one exception: the controls reach the forms for the focus.
  [framework/controls]="$framework_base framework/graphics framework/backends framework/forms"
  [framework/forms]="$framework_base framework/graphics framework/backends framework/controls"
  [framework/stdctrls]="$framework_base framework/graphics framework/backends framework/controls framework/forms"
  [framework/grids]="$framework_base framework/graphics framework/backends framework/controls framework/forms
                     framework/stdctrls"
  [framework/dialogs]="$framework_base framework/graphics framework/backends framework/controls framework/forms
                       framework/stdctrls framework/grids"
  [framework/data]="$framework_base engine"
  [framework/dbctrls]="$framework_base framework/graphics framework/backends framework/controls framework/forms
                       framework/stdctrls framework/grids framework/dialogs framework/data engine"
  [framework/designer]="framework engine"
  [vantic/foundation]="framework engine"
  [vantic/base]="vantic/foundation framework engine"
)

# The folder a repository path belongs to: the longest key of "allowed" that prefixes it.
folder_of() {
  local path=$1 best="" key
  for key in "${!allowed[@]}"; do
    if [[ $path == "$key"/* && ${#key} -gt ${#best} ]]; then best=$key; fi
  done
  echo "$best"
}

# True when the included path lies in the folder itself or in one it may include.
may_include() {
  local from=$1 included=$2 entry
  [[ $included == "$from"/* ]] && return 0
  for entry in ${allowed[$from]}; do
    [[ $included == "$entry"/* ]] && return 0
  done
  return 1
}

bad=0
while IFS= read -r file; do
  from=$(folder_of "$file")
  [[ -z $from ]] && continue
  while IFS=: read -r line included; do
    if ! may_include "$from" "$included"; then
      echo "$file:$line: includes $included, above $from"
      bad=1
    fi
  done < <(grep -nE '^\s*#\s*include\s+"' "$file" | sed -E 's/^([0-9]+):\s*#\s*include\s+"([^"]+)".*/\1:\2/')
done < <(git ls-files --cached --others --exclude-standard '*.h' '*.cpp' '*.c')
exit $bad

#!/usr/bin/env bash
# Holds the includes of src/ to the layers of the README's source layout:
# each module includes only itself and the modules below it, so that every
# include points down.
#   tests/layers_check.sh SOURCE_DIR
set -uo pipefail
src=${1:?usage: layers_check.sh SOURCE_DIR}/src

# The modules from the bottom up; each may include itself and those below it.
layers=(base roster league selection sheet check app)

allowed() {
  local below=""
  for layer in "${layers[@]}"; do
    below="$below $layer"
    if [ "$layer" = "$1" ]; then
      echo "$below"
      return 0
    fi
  done
  return 1
}

status=0
for folder in "$src"/*/; do
  module=$(basename "$folder")
  if ! may=$(allowed "$module"); then
    echo "layers: src/$module is no module of the layout" >&2
    status=1
    continue
  fi
  for file in "$folder"*; do
    while IFS= read -r included; do
      case " $may " in
        *" $included "*) ;;
        *)
          echo "layers: src/$module/$(basename "$file") includes $included/, which is above it" >&2
          status=1
          ;;
      esac
    done < <(sed -n 's|^#include "\([a-z]*\)/.*|\1|p' "$file")
  done
done
[ $status -eq 0 ] && echo "layers: every include of src/ points down"
exit $status

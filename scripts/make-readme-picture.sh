#!/usr/bin/env bash
# Renders docs/wedgeline-examples.png, the README's picture of exponents,
# caps and joins, and docs/wedgeline-shapes.png, that of the two taper
# shapes, in headless GIMP with the built plug-in.
#
#   scripts/make-readme-picture.sh [BUILD_DIR]     (default: build)
set -eu
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
plugin="$build/plugin/wedgeline"
[ -x "$plugin" ] || { echo "No plug-in at $plugin: build first." >&2; exit 1; }

out=$(mktemp -d "${TMPDIR:-/tmp}/wedgeline-picture.XXXXXX")
trap 'rm -rf "$out"' EXIT
"$root/tests/e2e/gimp-run" --plugin "$plugin" --out "$out" "$root/scripts/readme-picture.scm"

mkdir -p "$root/docs"
for picture in wedgeline-examples.png wedgeline-shapes.png; do
  cp "$out/$picture" "$root/docs/$picture"
  echo "Wrote $root/docs/$picture"
done

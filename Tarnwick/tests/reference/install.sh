#!/usr/bin/env bash
# Installs the public Sketch reference documents (and the document format's JSON schema) that the
# Tarnwick tests read, into a cache folder outside the repository. Safe to run again: nothing is
# fetched when the locked versions are already in place. Prints the documents' folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
target="${XDG_CACHE_HOME:-$HOME/.cache}/moxary/npm/sketch-reference-files"
documents="$target/node_modules/@sketch-hq/sketch-reference-files"

mkdir -p "$target"
if ! cmp -s "$here/package-lock.json" "$target/package-lock.json" || [ ! -d "$documents" ]; then
    cp "$here/package.json" "$here/package-lock.json" "$target/"
    (cd "$target" && npm ci --ignore-scripts --no-audit --no-fund >&2)
fi
echo "$documents"

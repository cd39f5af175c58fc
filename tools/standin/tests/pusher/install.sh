#!/usr/bin/env bash
# Installs the push-protocol client for the stand-in's Node test into a cache outside the
# repository, exactly as the committed lockfile pins it. Does nothing when it is already there.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/moxary/npm/standin-pusher"
mkdir -p "$cache"
if cmp -s "$here/package-lock.json" "$cache/package-lock.json" && [ -d "$cache/node_modules/pusher-js" ]; then
    exit 0
fi
cp "$here/package.json" "$here/package-lock.json" "$cache/"
(cd "$cache" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)

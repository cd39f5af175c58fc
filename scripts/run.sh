#!/usr/bin/env bash
# Installs what is missing, builds the application, registers it with the desktop (the "mxr" link
# scheme and its file types, in the user's own data folder) and starts it. Arguments go to the
# application.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target Moxary

data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
executable="$(pwd)/build/Moxary/Moxary"
mkdir -p "$data_home/applications" "$data_home/mime/packages"
# The path is quoted for the desktop file's Exec key, which splits at spaces.
sed "s|@MOXARY_EXEC@|\"${executable//\"/\\\\\"}\"|" Moxary/App/resources/moxary.desktop \
    >"$data_home/applications/moxary.desktop"
cp Moxary/App/resources/moxary-mime.xml "$data_home/mime/packages/moxary.xml"
if command -v update-mime-database >/dev/null; then
    update-mime-database "$data_home/mime" >/dev/null 2>&1 || true
fi
if command -v update-desktop-database >/dev/null; then
    update-desktop-database "$data_home/applications" >/dev/null 2>&1 || true
fi
if command -v xdg-mime >/dev/null; then
    xdg-mime default moxary.desktop x-scheme-handler/mxr application/x-moxary-directives \
        application/x-moxary-dump >/dev/null 2>&1 || true
fi

exec "$executable" "$@"

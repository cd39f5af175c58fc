#!/usr/bin/env bash
# Installs what is missing, builds the application, registers it with the desktop (the "mxr" link
# scheme and its file types, in the user's own data folder) and starts it. Arguments go to the
# application.
#
# Without MOXARY_API_URL in the environment it first starts the stand-in of the service with the
# demo workspace on a free loopback port and points the application at it, with the demo account's
# handle filled in on the login window (its password is in the README). With MOXARY_API_URL set,
# the application talks to that service instead.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target Moxary moxary-standin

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

if [[ -n "${MOXARY_API_URL:-}" ]]; then
    exec "$executable" "$@"
fi

# The stand-in prints its port on its first line; it stops when the application does.
port_file="$(mktemp)"
"$(pwd)/build/tools/standin/moxary-standin" --seed "$(pwd)/tools/standin/seed/demo" >"$port_file" &
standin_pid=$!
trap 'kill "$standin_pid" 2>/dev/null || true; rm -f "$port_file"' EXIT
port=""
for _ in $(seq 1 100); do
    port="$(head -n 1 "$port_file" 2>/dev/null | tr -dc '0-9')"
    [[ -n "$port" ]] && break
    if ! kill -0 "$standin_pid" 2>/dev/null; then
        echo "The stand-in of the service did not start." >&2
        exit 1
    fi
    sleep 0.1
done
if [[ -z "$port" ]]; then
    echo "The stand-in of the service did not report its port." >&2
    exit 1
fi
origin="http://127.0.0.1:$port"
echo "Demo service on $origin; sign in as \"ada\" with the password \"demo-password\"." >&2
MOXARY_API_URL="$origin/api" MOXARY_WEB_APP_URL="$origin" MOXARY_PUSH_AUTH_URL="$origin/v2/auth" \
    MOXARY_PUSH_HOST=127.0.0.1 MOXARY_PUSH_PORT="$port" MOXARY_PUSH_TLS=0 \
    MOXARY_LOGIN_HANDLE="${MOXARY_LOGIN_HANDLE:-ada}" "$executable" "$@"

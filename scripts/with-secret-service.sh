#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with an unlocked Secret Service (gnome-keyring),
# so the keychain tests talk to a real one. The keyring lives in a temporary folder, removed afterwards.
set -euo pipefail

if [ -z "${MOXARY_SECRET_SESSION:-}" ]; then
    export MOXARY_SECRET_SESSION=1
    exec dbus-run-session -- "$0" "$@"
fi

keyrings=$(mktemp -d)
trap 'rm -rf "$keyrings"' EXIT
# The daemon only creates its login keyring when given a non-empty password; an empty one asks a prompt.
printf 'moxary-test' | XDG_DATA_HOME="$keyrings" gnome-keyring-daemon --unlock --components=secrets >/dev/null
"$@"

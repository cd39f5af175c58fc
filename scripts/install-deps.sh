#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# Safe to run again: when everything is present it does nothing.
set -euo pipefail

packages=(
    # toolchain
    cmake ninja-build g++ pkg-config ccache mold
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # JSON, Unicode, compression
    libsimdjson-dev libboost-json1.81-dev libicu-dev zlib1g-dev libbz2-dev
    # Quillet
    libzip-dev libcli11-dev zip unzip python3
    # the application
    qt6-base-dev qt6-websockets-dev qt6-httpserver-dev
    # TIFF and SVG decoding of pasted and downloaded images
    qt6-image-formats-plugins libqt6svg6
    libsqlitecpp-dev libsqlite3-dev libspdlog-dev libssl-dev libsecret-1-dev
    # the QR code of the authenticator set-up
    libqrencode-dev
    # a real Secret Service for the keychain tests
    dbus dbus-x11 gnome-keyring libsecret-tools
    # the fixed font of the widget tests
    fonts-dejavu-core
    # the colour emoji of avatars without a picture
    fonts-noto-color-emoji
    # the independent one-time-password generator of the multi-factor tests
    oathtool
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

# Node.js and npm install the test-only npm packages (reference documents, the push-protocol client).
if ! command -v npm >/dev/null 2>&1; then
    missing+=(nodejs npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

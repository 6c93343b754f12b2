#!/bin/sh
# Installs what a fresh Debian 12 machine lacks to build and test the system.
# Idempotent and non-interactive; apt-get only.
set -eu

PACKAGES="
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libfontconfig-dev libfreetype-dev libpng-dev zlib1g-dev libisal-dev libjpeg62-turbo-dev
  fonts-liberation2 fonts-dejavu-core
  libharfbuzz-dev libfribidi-dev libharfbuzz-bin
  fonts-dejavu-extra fonts-wqy-microhei fonts-lohit-deva fonts-tlwg-loma-ttf
  zxing-cpp-tools libzxing-dev python3-zxing-cpp python3-numpy python3-pil
  zbar-tools libzbar-dev zint libzint-dev libqrencode-dev libdmtx-dev dmtx-utils
  openjdk-17-jdk-headless
  cups-daemon cups-client cups-core-drivers cups-filters cups-ipp-utils libcups2-dev
  cups printer-driver-dymo printer-driver-ptouch
  xdg-utils
  libcli11-dev libcairo2-dev poppler-utils scdoc bash-completion
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing

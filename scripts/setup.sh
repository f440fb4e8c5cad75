#!/usr/bin/env bash
# Installs what this project needs on a Debian machine (12 "bookworm" or
# later) and nothing else. Idempotent: when everything is present it only
# checks and returns within a second.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache clang clang-format clang-tidy
  libpcre2-dev libicu-dev nlohmann-json3-dev libssl-dev
  qt6-base-dev libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  frogdata wdutch
  xvfb xauth fonts-dejavu-core fonts-noto-color-emoji
  python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Lookup data: the Debian packages above put the Dutch gazetteers (frogdata)
# and the OpenTaal word list (wdutch) on this machine; tools/build_lookup_cache
# reads them from there during the build. qt6-translations-l10n holds Qt's
# own Dutch texts (qtbase_nl.qm: dialog buttons, file choosers), which the
# window loads at start. Nothing else is fetched.

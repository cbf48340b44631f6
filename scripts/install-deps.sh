#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git mold
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6sql6-sqlite
  qt6-websockets-dev qt6-svg-dev qt6-multimedia-dev qt6-pdf-dev qt6-httpserver-dev
  # Qt Multimedia's GStreamer back end: the MP4 muxer, the AAC encoder and the decoders.
  gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  # Calls: webrtcbin's ICE agent and the headers of the call media plug-in (base: Opus, app
  # sink, test sources, converters; good: VP8, RTP, PulseAudio, ximagesrc, v4l2src; bad:
  # webrtcbin, DTLS, SRTP). libxcb lists the windows that can be shared.
  gstreamer1.0-plugins-base gstreamer1.0-nice
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libgstreamer-plugins-bad1.0-dev libxcb1-dev
  # The development SIP registrar (WebSocket transport) for calls on one machine.
  kamailio kamailio-websocket-modules
  # A standard SIP phone for the call scenarios (ICE, DTLS-SRTP, Opus), in a network
  # namespace of its own (iproute2); sox measures the tone it recorded.
  baresip-core sox iproute2
  qcoro-qt6-dev qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus dbus-x11
  libsqlite3-dev libsqlitecpp-dev libmpv-dev libpoppler-qt6-dev libpodofo-dev
  libquazip1-qt6-dev libpugixml-dev libqrencode-dev libexif-dev qt6-image-formats-plugins
  libhunspell-dev hunspell-en-us libssl-dev libmd4c-dev
  # rlottie plays Lottie animations; the app loads it at run time.
  librlottie-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # Version 14 on Debian 12: the format check runs in CTest; scripts/tidy.sh checks names.
  clang-format clang-tidy
  xvfb xauth fonts-noto-core fonts-myanmar fonts-noto-color-emoji
  at-spi2-core python3 python3-pyatspi python3-pil python3-xlib xdotool libsecret-tools
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs what is needed, builds, starts the dev backend on loopback and the
# app pointed at it. Without a display the app runs on a virtual one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
bin="${BUILD_DIR:-$root/build}/bin"

http_port="${DEV_HTTP_PORT:-8080}"
socket_port="${DEV_SOCKET_PORT:-6001}"
upload_port="${DEV_UPLOAD_PORT:-8090}"
app_key="${DEV_APP_KEY:-velmora-dev-key}"

"$bin/dev_backend" --http-port "$http_port" --socket-port "$socket_port" \
  --upload-port "$upload_port" --app-key "$app_key" &
backend=$!
trap 'kill $backend 2>/dev/null || true' EXIT
# Wait for the health check before the app starts.
for _ in $(seq 1 50); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$http_port") 2>/dev/null; then break; fi
  sleep 0.1
done

export DEFAULT_URL="http://127.0.0.1:$http_port"
export SOCKET_URL="ws://127.0.0.1:$socket_port"
export SOCKET_APP_KEY="$app_key"
# The dev backend's upload server; stored files are served there at absolute addresses.
export TOLVIK_UPLOAD_SERVER_URL="http://127.0.0.1:$upload_port"
# The update manifest is served by the dev backend too.
export UPDATE_BACKEND_HOST="${UPDATE_BACKEND_HOST:-http://127.0.0.1:$http_port}"
# Development values for a local run against the dev backend; a real build
# gets its own through the build settings.
export X_API_KEY="${X_API_KEY:-velmora-dev-api-key}"
export SH_ENCRYPT_KEY="${SH_ENCRYPT_KEY:-velmora-dev-encrypt-key-32bytes!}"

# A transcript draft left as a recording cut short would, offered at the app's start:
# SEED_TRANSCRIPT_DRAFT=9001 for that meeting minute, SEED_TRANSCRIPT_DRAFT=none for none.
if [ -n "${SEED_TRANSCRIPT_DRAFT:-}" ]; then
  minute="$SEED_TRANSCRIPT_DRAFT"
  [ "$minute" = none ] && minute=""
  "$bin/seed_transcript_draft" --minute-id "$minute"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running on a virtual X server (xvfb-run)."
  xvfb-run -a -s "-screen 0 1920x1080x24" "$bin/my_Velmora_App" "$@"
else
  "$bin/my_Velmora_App" "$@"
fi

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

# The development SIP registrar on a free loopback port, so calls connect on this machine.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
wait_port() {
  for _ in $(seq 1 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  return 1
}
registrar=""
backend=""
registrar_dir=$(mktemp -d "${TMPDIR:-/tmp}/velmora-registrar.XXXXXX")
cleanup() {
  [ -n "$backend" ] && kill "$backend" 2>/dev/null || true
  [ -n "$registrar" ] && kill "$registrar" 2>/dev/null || true
  rm -rf "$registrar_dir"
}
trap cleanup EXIT
sip_port="${DEV_SIP_PORT:-$(free_port)}"
sip_args=()
"$bin/dev_backend" --write-registrar-config "$registrar_dir/registrar.cfg" \
  --registrar-port "$sip_port"
# -DD stays in the foreground with its WebSocket workers (a single -D starts none).
kamailio -f "$registrar_dir/registrar.cfg" -DD -E -w "$registrar_dir" -Y "$registrar_dir" \
  -m 64 -M 8 >"$registrar_dir/registrar.log" 2>&1 &
registrar=$!
if wait_port "$sip_port"; then
  echo "SIP registrar on ws://127.0.0.1:$sip_port (log: $registrar_dir/registrar.log)"
  sip_args=(--sip-ws-url "ws://127.0.0.1:$sip_port")
else
  echo "The SIP registrar did not start; calls cannot connect:" >&2
  tail -5 "$registrar_dir/registrar.log" >&2 || true
fi

"$bin/dev_backend" --http-port "$http_port" --socket-port "$socket_port" \
  --upload-port "$upload_port" --app-key "$app_key" "${sip_args[@]}" \
  ${DEV_ORIGINATE_MODE:+--originate-mode "$DEV_ORIGINATE_MODE"} &
backend=$!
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
# The map of the photo location sheet draws the dev backend's own tiles, offline.
export MAP_TILE_URL="${MAP_TILE_URL:-http://127.0.0.1:$http_port/dev/tiles}"
# Development values for a local run against the dev backend; a real build
# gets its own through the build settings.
export X_API_KEY="${X_API_KEY:-velmora-dev-api-key}"
export SH_ENCRYPT_KEY="${SH_ENCRYPT_KEY:-velmora-dev-encrypt-key-32bytes!}"
# The desktop's own push client takes any application id.
export PUSHY_ID="${PUSHY_ID:-velmora-dev-push}"
# Calls on one machine: a tone and a test pattern instead of microphone and camera, and every
# media packet on loopback.
export CALL_MEDIA_SOURCES="${CALL_MEDIA_SOURCES:-test}"
export CALL_MEDIA_LOCAL_ADDRESSES="${CALL_MEDIA_LOCAL_ADDRESSES:-127.0.0.1}"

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

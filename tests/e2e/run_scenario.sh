#!/usr/bin/env bash
# Runs one end-to-end scenario of the real program: run_scenario.sh BUILD_DIR SCENARIO.
# Everything the scenario starts, the session bus and what it activates (the accessibility
# bus) included, gets private folders, so scenarios can run side by side. The bus can start
# the accessibility bus and nothing else: a Secret Service exists only where the scenario
# starts its own keyring.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
scenario=$2
root=$(mktemp -d "${TMPDIR:-/tmp}/velmora-e2e-$scenario.XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -m 700 "$root/home" "$root/runtime" "$root/tmp" "$root/services"
ln -s /usr/share/dbus-1/services/org.a11y.Bus.service "$root/services/"
sed "s#<standard_session_servicedirs */>#<servicedir>$root/services</servicedir>#" \
  /usr/share/dbus-1/session.conf > "$root/session.conf"
export HOME=$root/home XDG_RUNTIME_DIR=$root/runtime TMPDIR=$root/tmp
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
dbus-run-session --config-file="$root/session.conf" -- \
  /usr/bin/python3 "${E2E_SCRIPT:-$here/scenarios.py}" --build "$build" "$scenario"

#!/bin/sh
# Runs a command against a fresh, unlocked keyring. Start it under
# dbus-run-session: the keyring daemon leaves when that session bus closes.
set -e
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
eval "$(printf 'throwaway\n' | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
export QUIB_UDID_THROWAWAY_KEYRING=1
# The test programs keep this bus instead of shutting the session bus out.
export VELMORA_TEST_SESSION_BUS=throwaway
"$@"

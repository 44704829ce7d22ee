#!/usr/bin/env bash
# Runs a command with a private X display (Xvfb), an XEmbed tray and a private D-Bus
# session with a Secret Service, so desktop tests never touch the user's own session.
set -euo pipefail
if [ -n "${NORVA_TEST_DISPLAY_READY:-}" ]; then exec "$@"; fi

display=""
for n in $(seq 90 600); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "with-display: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() { kill "$xvfb_pid" ${tray_pid:-} 2>/dev/null || true; }
trap cleanup EXIT
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY="$display"
trayer --edge bottom --align right --widthtype pixel --width 200 --height 32 >/dev/null 2>&1 &
tray_pid=$!
export NORVA_TEST_DISPLAY_READY=1
# A private session bus; gnome-keyring is started inside it by tests that need the Secret Service.
# Not exec: the EXIT trap must still stop Xvfb and the tray afterwards.
status=0
dbus-run-session -- "$@" || status=$?
exit "$status"

#!/usr/bin/env bash
# own-display.sh <command> [arguments...]
# Runs a windowed test on an X display of its own: a new Xvfb server (one 1280x1024 screen of
# 24 bits, as the tests need) that lives as long as the command. With a display each, the GUI
# tests run side by side: no two of them share a screen, a focus or a window stack. Listing the
# tests (--gtest_list_tests) needs no display and starts none.
set -euo pipefail

for argument in "$@"; do
  [ "$argument" = --gtest_list_tests ] && exec "$@"
done

if ! command -v Xvfb >/dev/null; then
  echo "own-display.sh: Xvfb is not installed (Debian package xvfb): the GUI tests need it" >&2
  exit 1
fi

folder=$(mktemp -d "${TMPDIR:-/tmp}/nurk-display.XXXXXX")
server=
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$folder"
}
trap finish EXIT

# The server picks a free display number itself and writes it to the pipe once it accepts
# connections: no race with the other servers starting beside it. Without -noreset the server
# starts afresh whenever its last client leaves, which a test's first look at the display
# (does a window manager run?) does: a manager or toolkit connecting meanwhile is refused.
mkfifo "$folder/ready"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$folder/ready" 2>"$folder/server.log" &
server=$!
display=
read -r -t 60 display <"$folder/ready" || true
if [ -z "$display" ]; then
  echo "own-display.sh: Xvfb did not start:" >&2
  cat "$folder/server.log" >&2
  exit 1
fi

status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"

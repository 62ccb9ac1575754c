#!/usr/bin/env bash
# Installs what is missing, builds, and starts ЗОРВ from its program folder build/bin/.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display. Start the program inside a virtual one:  xvfb-run -a build/bin/zorv" >&2
  echo "or set DISPLAY to a running X server." >&2
  exit 1
fi
exec build/bin/zorv

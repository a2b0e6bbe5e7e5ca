#!/usr/bin/env bash
# Jardín developer entry point.
#   ./jardin.sh demo   install what is missing, build, start the demo server and the app
#   ./jardin.sh test   install what is missing, build, run the test suite (plain, then ASan+UBSan)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOBS="$(nproc)"

PACKAGES=(
  cmake ninja-build g++ lld-16 pkg-config git ca-certificates
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-l10n-tools
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml
  qml6-module-qtqml-workerscript qml6-module-qtquick-dialogs qml6-module-qtcore
  qml6-module-qt-labs-folderlistmodel
  qt6-multimedia-dev qml6-module-qtmultimedia libqt6svg6
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  qtkeychain-qt6-dev nlohmann-json3-dev libcpp-httplib-dev libsqlite3-dev libssl-dev openssl
  gnome-keyring libsecret-tools dbus-daemon dbus-x11
  fonts-material-design-icons-iconfont fonts-roboto-unhinted libgl1-mesa-dri libegl1
)

# The plain tree, shared by the demo and the suite, and the sanitizer tree, which builds what its
# suite runs (no benchmarks, no app program). Line tables (-g1) are enough for backtraces and
# sanitizer reports; they compile a quarter faster than full debug information at -O2 and take a
# third of the disk.
PLAIN_TREE=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
SANITIZER_TREE=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DJARDIN_SANITIZE=ON
  -DJARDIN_BUILD_BENCH=OFF -DJARDIN_BUILD_APP=OFF)

say() { printf '\033[1m==> %s\033[0m\n' "$*"; }

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]} == 0)); then return; fi
  say "Installing ${missing[*]}"
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() { # build-dir [cmake options...]
  local dir="$1"; shift
  say "Building in $dir"
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel "$JOBS"
}

# Runs a command inside a private D-Bus session with a throwaway, unlocked keyring, so the
# credential store is the real Secret Service and no user's keyring is touched.
with_keyring() {
  local home
  home="$(mktemp -d)"
  mkdir -p "$home/run" && chmod 700 "$home/run"
  HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
    XDG_RUNTIME_DIR="$home/run" dbus-run-session -- bash -c '
      printf "throwaway" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
      "$@"' _ "$@"
  local rc=$?
  rm -rf "$home"
  return $rc
}

run_tests() { # build-dir
  (cd "$1" && with_keyring ctest --output-on-failure --parallel "$JOBS" --timeout 300)
}

cmd_test() {
  install_missing
  build "$ROOT/build" "${PLAIN_TREE[@]}"
  say "Test suite"
  run_tests "$ROOT/build"
  build "$ROOT/build-sanitize" "${SANITIZER_TREE[@]}"
  say "Test suite under AddressSanitizer + UndefinedBehaviorSanitizer"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_tests "$ROOT/build-sanitize"
  say "All tests passed"
}

cmd_demo() {
  install_missing
  build "$ROOT/build" "${PLAIN_TREE[@]}"
  local bin="$ROOT/build"
  say "Demo accounts"
  local accounts
  accounts="$("$bin/server/jardin-server" --print-accounts)"
  printf '%s\n' "$accounts"
  if (exec 3<>/dev/tcp/127.0.0.1/8321) 2>/dev/null; then
    echo "Port 8321 is already in use (another jardin-server?); stop it and try again." >&2
    exit 1
  fi
  "$bin/server/jardin-server" --port 8321 &
  DEMO_SERVER_PID=$!
  trap 'kill "${DEMO_SERVER_PID:-}" 2>/dev/null || true' EXIT
  trap 'exit 130' INT TERM
  for _ in $(seq 100); do
    (exec 3<>/dev/tcp/127.0.0.1/8321) 2>/dev/null && break
    kill -0 "$DEMO_SERVER_PID" 2>/dev/null || { echo "jardin-server did not start" >&2; exit 1; }
    sleep 0.1
  done
  if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    say "Starting the app"
    "$bin/app/jardin"
  else
    local shots="$ROOT/build/demo-screenshots"
    local family=familia.gomez@jardin.demo password
    password="$(sed -n 's/.*(password for all: \(.*\))$/\1/p' <<<"$accounts")"
    say "No display: running the app offscreen, signing in as $family"
    # The app carries no credential: the account comes from here, its password on stdin.
    printf '%s\n' "$password" | with_keyring env QT_QPA_PLATFORM=offscreen "$bin/app/jardin" \
      --demo-screenshots "$shots" --demo-account "$family"
    say "Screenshots saved in $shots"
  fi
}

case "${1:-}" in
  demo) cmd_demo ;;
  test) cmd_test ;;
  *) echo "usage: $0 demo|test" >&2; exit 2 ;;
esac

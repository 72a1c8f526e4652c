#!/usr/bin/env bash
# A player who may not write the program's directory, as with a copy installed
# for the whole system: /d writes ~/.config/palominka/palom.dat (or the one
# under $XDG_CONFIG_HOME), the next start reads it, and a palom.dat beside the
# program still wins. Run as root (as CI does), the player is the unprivileged
# user 65534; otherwise the program's directory is made read-only.
#
#   player_config_test.sh PALOMINKA
set -euo pipefail

program=$1
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 77; }
export LC_ALL=C.UTF-8

work=$(mktemp -d)
socket=palominka-player-config
export TMUX_TMPDIR=$work
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

player_uid=$(id -u)
as_player=()
if [ "$player_uid" = 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: setpriv is not installed"; exit 77; }
  player_uid=65534
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi

# The program in a directory of its own that the player cannot write.
chmod 755 "$work"
mkdir "$work/games"
cp "$program" "$work/games/palominka"
home=$work/home
mkdir -p "$home" "$work/xdg-parent"
if [ "$player_uid" = "$(id -u)" ]; then
  chmod 555 "$work/games"
else
  chown "$player_uid" "$home" "$work/xdg-parent"
fi

default_file=$'Fen\r\n0\r\nZehlicka\r\n50\r\nRadio\r\n100\r\nFriteza\r\n500\r\nVysavac\r\n1000\r\nHi-Fi veza\r\n1500\r\nSatelit\r\n2000\r\nPOK=12\r\nDEL=300\r\n'

# player ENV... -- ARGS...: the program as the player, without a display.
player() {
  local environment=()
  while [ "$1" != -- ]; do environment+=("$1"); shift; done
  shift
  env -i PATH=/usr/bin:/bin "HOME=$home" "${environment[@]}" "${as_player[@]}" \
    timeout 20 "$work/games/palominka" "$@"
}

# expect_default_file_written WHERE ENV...: /d as the player writes WHERE.
expect_default_file_written() {
  local where=$1
  shift
  player "$@" -- /d >"$work/out" 2>"$work/err" || fail "/d ended with $?: $(cat "$work/err")"
  grep -q "Vytvaram default subor PALOM.DAT" "$work/out" || fail "no /d message: $(cat "$work/out")"
  [ "$(cat "$where"; echo x)" = "${default_file}x" ] || fail "$where is not the default file"
  [ "$(stat -c %a "$(dirname "$where")")" = 700 ] || fail "$(dirname "$where") is not the player's alone"
  [ ! -e "$work/games/palom.dat" ] || fail "a palom.dat appeared beside the program"
}

# first_prize_shown NAME ENV...: the title screen, in a terminal, lists NAME
# as the first prize.
first_prize_shown() {
  local name=$1
  shift
  # The last case's server takes its time to go down, and a session asked of
  # it meanwhile goes down with it ("server exited unexpectedly"): wait.
  tmux -L "$socket" -f /dev/null kill-server 2>/dev/null || true
  local i
  for i in $(seq 100); do
    tmux -L "$socket" -f /dev/null has-session 2>/dev/null || break
    sleep 0.1
  done
  local command
  command=$(printf '%q ' env -i PATH=/usr/bin:/bin "HOME=$home" TERM=xterm-256color "$@" \
    "${as_player[@]}" timeout 20 "$work/games/palominka" /s)
  timeout 10 tmux -L "$socket" -f /dev/null new-session -d -s play -x 80 -y 25 "$command"
  for i in $(seq 100); do
    # The first prize name stands in row 6 (window row 5 of the title frame).
    if timeout 5 tmux -L "$socket" capture-pane -p -t play | sed -n 6p | grep -qF "$name"; then
      timeout 5 tmux -L "$socket" send-keys -t play Escape
      return 0
    fi
    sleep 0.1
  done
  fail "the title screen does not show '$name' first: $(tmux -L "$socket" capture-pane -p -t play)"
}

echo "== XDG_CONFIG_HOME unset: ~/.config/palominka/palom.dat, made on demand"
expect_default_file_written "$home/.config/palominka/palom.dat"
printf 'Zlaty\r\n0\r\n' >"$home/.config/palominka/palom.dat"
echo "== the next start reads it"
first_prize_shown Zlaty

echo "== XDG_CONFIG_HOME set: \$XDG_CONFIG_HOME/palominka/palom.dat"
xdg=$work/xdg-parent/config
expect_default_file_written "$xdg/palominka/palom.dat" "XDG_CONFIG_HOME=$xdg"
printf 'Modry\r\n0\r\n' >"$xdg/palominka/palom.dat"
first_prize_shown Modry "XDG_CONFIG_HOME=$xdg"

echo "== a PALOM.DAT beside the program wins, and /d there fails as under DOS"
chmod u+w "$work/games"
printf 'Vedla\r\n0\r\n' >"$work/games/PALOM.DAT"
[ "$player_uid" != "$(id -u)" ] || chmod 555 "$work/games"
first_prize_shown Vedla
if player -- /d >"$work/out" 2>"$work/err"; then fail "/d beside a read-only palom.dat succeeded"; else code=$?; fi
[ "$code" = 5 ] || fail "/d ended with $code, expected 5"
[ "$(cat "$work/err")" = "Runtime error 5: File access denied: $work/games/palom.dat" ] ||
  fail "unexpected error report: $(cat "$work/err")"
[ "$(head -c 5 "$work/games/PALOM.DAT")" = Vedla ] || fail "the PALOM.DAT beside the program changed"

echo PASS

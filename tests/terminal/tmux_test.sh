#!/usr/bin/env bash
# Runs the program (or the terminal probe) in a tmux pane without a display, the
# way a player at a terminal would, and checks what the pane shows while it runs
# and what is left in it afterwards.
#
#   tmux_test.sh CASE PALOMINKA TERMINAL_PROBE
#
# Every case has its own tmux server (-L), killed at the end; every wait has a
# time limit. Exit code 77 skips a case (no tmux, or no terminfo it needs).
set -euo pipefail

case_name=$1
program=$2
probe=$3

command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
export LC_ALL=C.UTF-8
# A sanitizer build checks the program's own memory; the process-wide caches
# that libSDL2 keeps until exit (its audio is loaded at the first sound, in the
# speaker's thread) are named in the same list the real-window tests use.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../sdl" && pwd)/lsan.supp:print_suppressions=0"

work=$(mktemp -d)
# The server's socket lives in the case's own folder and goes with it.
export TMUX_TMPDIR=$work
socket="palominka-test-$case_name"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

tm() { timeout 10 tmux -L "$socket" -f /dev/null "$@"; }
pane_format() { tm display-message -p -t play "$1"; }
screen() { tm capture-pane -p -t play; }
screen_colours() { tm capture-pane -p -e -t play; }
row() { screen | sed -n "${1}p"; }

fail() {
  echo "FAIL ($case_name): $*"
  echo "--- pane:"
  screen_colours | cat -v || true
  [ -e "$work/stty" ] && { echo "--- stty -a afterwards:"; cat "$work/stty"; }
  exit 1
}

# wait_until SECONDS DESCRIPTION COMMAND...: polls COMMAND until it succeeds.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local tries=$((seconds * 20))
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "timed out waiting for: $what"
    sleep 0.05
  done
}

# The pane runs the command under a small shell that notes its process id, its
# exit code and the terminal's modes once it has ended, then keeps the pane.
cat >"$work/pane.sh" <<'EOF'
#!/bin/sh
state=$1
shift
sh -c 'echo $$ >"$0/pid.tmp" && mv "$0/pid.tmp" "$0/pid" && exec "$@"' "$state" "$@"
echo $? >"$state/exit.tmp"
stty -a >"$state/stty" 2>&1
mv "$state/exit.tmp" "$state/exit"
exec sleep 600
EOF

# start WIDTH HEIGHT TERM COLORTERM COMMAND...
start() {
  local width=$1 height=$2 term=$3 colorterm=$4
  shift 4
  local command
  command=$(printf '%q ' env -u DISPLAY -u WAYLAND_DISPLAY "TERM=$term" "COLORTERM=$colorterm" \
    sh "$work/pane.sh" "$work" "$@")
  tm new-session -d -s play -x "$width" -y "$height" "$command"
  tm set-option -g remain-on-exit on
  pane_title_before=$(pane_format '#{pane_title}')
  wait_until 10 "the process to start" test -e "$work/pid"
}

pid() { cat "$work/pid"; }
running() { [ ! -e "$work/exit" ]; }
ended() { [ -e "$work/exit" ]; }
screen_has() { screen | grep -qF -- "$1"; }
in_full_screen() { [ "$(pane_format '#{alternate_on}')" = 1 ]; }

wait_for_full_screen_text() {
  wait_until 10 "'$1' on the full screen" sh -c \
    "[ \"\$(tmux -L $socket display-message -p -t play '#{alternate_on}')\" = 1 ] &&
     tmux -L $socket capture-pane -p -t play | grep -qF -- '$1'"
}

# The terminal is as it was before the program: main screen, cursor shown,
# mouse reports off, line editing and echo back on, the title untouched.
expect_restored() {
  wait_until 10 "the program to end" ended
  [ "$(pane_format '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
  [ "$(pane_format '#{cursor_flag}')" = 1 ] || fail "cursor hidden"
  [ "$(pane_format '#{mouse_any_flag}#{mouse_sgr_flag}#{mouse_standard_flag}')" = 000 ] ||
    fail "mouse reports still on"
  [ "$(pane_format '#{keypad_cursor_flag}#{keypad_flag}')" = 00 ] || fail "keypad mode left on"
  [ "$(pane_format '#{pane_title}')" = "$pane_title_before" ] || fail "pane title changed"
  for mode in echo icanon isig icrnl opost; do
    grep -Eq "(^|[ ;])$mode([ ;]|\$)" "$work/stty" || fail "terminal mode $mode not restored"
  done
}

expect_exit_code() {
  [ "$(cat "$work/exit")" = "$1" ] || fail "exit code $(cat "$work/exit"), expected $1"
}

# The closing banner is left in the terminal, yellow on blue.
expect_banner_left() {
  local yellow_on_blue=${1:-'38;5;227m.*48;5;19m'}
  screen_has "Palominka v.3.1" || fail "no closing banner in the terminal"
  screen_colours | grep -F "Palominka v.3.1" | grep -q "$yellow_on_blue" ||
    fail "banner not yellow on blue"
}

failure_message=" Chyba pri inicializacii grafickej karty."

# ---- The title screen ----

# Row N of the pane, columns FROM (1-based) for LENGTH characters.
cells() { local line; line=$(row "$1"); printf '%s' "${line:$(($2 - 1)):$3}"; }

# Each band row is the ring "♥ PALOMINKA ♥" turned by some steps.
expect_band_rows() {
  local column=$1 ring="♥ PALOMINKA ♥" r band
  for r in 6 7 8 9 10 11 12; do
    band=$(cells "$r" "$column" 13)
    if [ "${#band}" != 13 ] || [[ "$ring$ring" != *"$band"* ]]; then
      fail "band at column $column, row $r is not the ring: '$band'"
    fi
  done
}

start_title_screen() {
  start 80 25 tmux-256color "" "$program"
  wait_for_full_screen_text "P A L O M I N K A  ver. 3.0"
  sleep 0.4  # one pass of the bands
}

case_title_screen() {
  start_title_screen
  [ "$(cells 1 7 1)$(cells 1 37 11)$(cells 1 75 1)" = "╔ Palominka ╗" ] || fail "frame top"
  [ "$(cells 24 7 1)$(cells 24 8 67)$(cells 24 75 1)" = "╚$(printf '═%.0s' $(seq 67))╝" ] ||
    fail "frame bottom"
  [ "$(cells 2 7 1)$(cells 2 75 1)" = "║║" ] || fail "frame sides"
  [ "$(cells 4 27 28)" = " P A L O M I N K A  ver. 3.0" ] || fail "title line"
  local names=(Fen Zehlicka Radio Friteza Vysavac "Hi-Fi veza" Satelit)
  local thresholds=("   0" "  50" " 100" " 500" "1000" "1500" "2000")
  local i
  for i in 0 1 2 3 4 5 6; do
    [ "$(cells $((i + 6)) 27 10)" = "$(printf '%-10s' "${names[$i]}")" ] || fail "prize $((i + 1))"
    [ "$(cells $((i + 6)) 52 4)" = "${thresholds[$i]}" ] || fail "threshold $((i + 1))"
  done
  [ "$(cells 14 11 59)" = "   Zdravim  Vas  pri  mojej verzii, ktora bola  vypracovana" ] ||
    fail "greeting"
  [ "$(cells 19 11 57)" = "   ---------- koniec (ESC, prave tlacitko mysi) zvuk (F4)" ] ||
    fail "controls"
  expect_band_rows 11
  expect_band_rows 60
  [ "$(pane_format '#{cursor_flag}')" = 0 ] || fail "cursor shown on the title screen"
  # Colours (256-colour palette): frame yellow on blue, title line white,
  # prizes yellow, greeting light grey, bands green, the rest black.
  local coloured
  coloured=$(screen_colours)
  grep -qF $'\033[38;5;227m\033[48;5;19m╔' <<<"$coloured" || fail "frame not yellow on blue"
  sed -n 4p <<<"$coloured" | grep -qF $'\033[38;5;231m P A L O M I N K A' || fail "title not white"
  sed -n 6p <<<"$coloured" | grep -q $'\033\\[38;5;227m *Fen' || fail "prize not yellow"
  sed -n 14p <<<"$coloured" | grep -qF $'\033[38;5;248m   Zdravim' || fail "greeting not grey"
  sed -n 6p <<<"$coloured" | grep -q $'\033\\[38;5;34m[ A-Z♥]' || fail "band not green"
  # The bands turn: each row is written once a pass, about every 0.3 s.
  band_before=$(cells 6 11 13)
  band_moved() { [ "$(cells 6 11 13)" != "$band_before" ]; }
  wait_until 3 "the bands to turn" band_moved
  # F4, Up and Down are taken and the title screen goes on.
  for key in F4 Up Down; do
    tm send-keys -t play "$key"
    sleep 0.5
    screen_has "P A L O M I N K A  ver. 3.0" || fail "$key ended the title screen"
  done
  # Any other key ends it; graphics cannot start here, so the message follows.
  tm send-keys -t play Space
  wait_for_full_screen_text "$failure_message"
  screen_has "P A L O M I N K A" && fail "the title screen stayed under the message"
  tm send-keys -t play x
  expect_restored
  expect_exit_code 0
}

case_title_screen_escape() {
  start_title_screen
  tm send-keys -t play Escape
  expect_restored
  expect_exit_code 0
  expect_banner_left
  screen_has "P A L O M I N K A" && fail "the title screen was left instead of the banner"
  true
}


# ---- The program ----

start_with_failure_message() {
  start 80 25 tmux-256color "" "$program" /u
  wait_for_full_screen_text "$failure_message"
}

case_failure_message_wait() {
  start_with_failure_message
  [ "$(row 1)" = "$failure_message" ] || fail "message not on row 1 from column 1"
  screen_colours | sed -n 1p | grep -q '38;5;231m.*48;5;16m' || fail "message not white on black"
  [ "$(pane_format '#{mouse_sgr_flag}')" = 1 ] || fail "mouse reports not asked for"
  for key in F4 Up Down; do
    tm send-keys -t play "$key"
    sleep 0.3
    running || fail "$key ended the wait"
    [ "$(row 1)" = "$failure_message" ] || fail "$key changed the screen"
  done
  tm send-keys -t play x
  expect_restored
  expect_exit_code 0
  # The message's screen is what the program drew last: it stays in the terminal.
  screen_colours | grep -F "$failure_message" | grep -q '38;5;231m.*48;5;16m' ||
    fail "the message was not left in the terminal in its colours"
}

case_escape_banner() {
  start_with_failure_message
  tm send-keys -t play Escape
  expect_restored
  expect_exit_code 0
  expect_banner_left
}

case_ctrl_c_banner() {
  start_with_failure_message
  tm send-keys -t play C-c
  expect_restored
  expect_exit_code 0
  expect_banner_left
}

case_sigterm_banner() {
  start_with_failure_message
  kill -TERM "$(pid)"
  expect_restored
  expect_exit_code 0
  expect_banner_left
}

case_sighup_banner() {
  start_with_failure_message
  kill -HUP "$(pid)"
  expect_restored
  expect_exit_code 0
  expect_banner_left
}

# Started with SIGHUP ignored (nohup, a shell's trap ''), the program keeps it
# ignored, as the kernel records it, and still catches the signals that end it.
case_sighup_ignored_at_start() {
  start 80 25 tmux-256color "" sh -c 'trap "" HUP; exec "$@"' sh "$program" /u
  wait_for_full_screen_text "$failure_message"
  local ignored caught
  ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' "/proc/$(pid)/status")
  caught=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$(pid)/status")
  # Bit n-1 stands for signal n: SIGHUP is 1, SIGTERM 15.
  (((16#$ignored & 1) == 1)) || fail "SIGHUP is no longer ignored (SigIgn $ignored)"
  (((16#$caught >> 14 & 1) == 1)) || fail "SIGTERM is not caught (SigCgt $caught)"
  kill -HUP "$(pid)"
  kill -TERM "$(pid)"
  expect_restored
  expect_exit_code 0
  expect_banner_left
}

case_true_colour() {
  infocmp tmux-direct >/dev/null 2>&1 || { echo "no tmux-direct terminfo (ncurses-term)"; exit 77; }
  start 80 25 tmux-256color truecolor "$program" /u
  wait_for_full_screen_text "$failure_message"
  # Exact white; black is 1,1,1 because direct-colour entries take 0..7 as
  # palette numbers.
  screen_colours | sed -n 1p | grep -q '38;2;255;255;255m.*48;2;1;1;1m' ||
    fail "message not in exact white on black"
  tm send-keys -t play Escape
  expect_restored
  expect_banner_left '38;2;255;255;85m.*48;2;0;0;170m'
}

# Started by its name through PATH from another folder, the program still
# finds its directory (the palom.dat beside its file), as a DOS program found
# its own from the loader whatever the current directory.
case_started_through_path() {
  mkdir "$work/game" "$work/elsewhere"
  cp "$program" "$work/game/palominka"
  printf 'BESIDE\r\n0\r\n' >"$work/game/palom.dat"
  start 80 25 tmux-256color "" sh -c 'cd "$1" && PATH="$2:$PATH" exec palominka' sh \
    "$work/elsewhere" "$work/game"
  wait_for_full_screen_text "P A L O M I N K A"
  wait_until 10 "the prize name of the palom.dat beside the program" screen_has "BESIDE"
  tm send-keys -t play x
  wait_for_full_screen_text "$failure_message"
  tm send-keys -t play x
  expect_restored
  expect_exit_code 0
}

case_escapes_in_config() {
  # A program directory of its own, with a palom.dat (DOS lines, ended by CR LF)
  # whose prize names hold sequences that would set the title, leave the
  # alternate screen, clear it, hide the cursor, ring the bell, reset the
  # terminal, turn text red, and a bare line feed.
  mkdir "$work/game"
  cp "$program" "$work/game/palominka"
  printf '\033]2;HACK\007\r\n0\r\n\033[?1049l\r\n50\r\n\033[2J\033[H\r\n100\r\n\033[?25l\r\n500\r\n' \
    >"$work/game/palom.dat"
  printf '\007\007\010\010\r\n1000\r\n\033c\nX\r\n1500\r\n\033[31mRED\r\n2000\r\n' \
    >>"$work/game/palom.dat"
  start 80 25 tmux-256color "" "$work/game/palominka"
  wait_for_full_screen_text "P A L O M I N K A"
  # Each name is shown byte for byte, every byte as its glyph.
  local expected=('←]2;HACK•' '←[?1049l' '←[2J←[H' '←[?25l' '••◘◘' '←c◙X' '←[31mRED')
  local i line
  for i in "${!expected[@]}"; do
    line=$(row $((i + 6)))
    [ "${line:26:${#expected[$i]}}" = "${expected[$i]}" ] ||
      fail "prize name $((i + 1)) not shown as glyphs: ${line:26:12}"
  done
  in_full_screen || fail "a prize name left the alternate screen"
  [ "$(pane_format '#{pane_title}')" = "$pane_title_before" ] || fail "a prize name set the title"
  [ "$(pane_format '#{window_bell_flag}')" = 0 ] || fail "a prize name rang the bell"
  screen_colours | sed -n 6p | grep -q $'\033\\[38;5;227m *←]2;HACK•' ||
    fail "the name's colour is not the title screen's yellow"
  tm send-keys -t play x
  wait_for_full_screen_text "$failure_message"
  tm send-keys -t play x
  expect_restored
  expect_exit_code 0
}

case_line_output() {
  # Through a pipe: not a single escape sequence, and the program ends.
  timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY TERM=tmux-256color "$program" /h </dev/null |
    cat >"$work/help.txt" || fail "/h through a pipe did not end"
  if grep -q $'\033' "$work/help.txt"; then fail "escape sequence in /h | cat"; fi
  # In a terminal: everything the program writes is recorded from the pane.
  mkdir "$work/game"
  cp "$program" "$work/game/palominka"
  cat >"$work/go.sh" <<EOF
#!/bin/sh
while [ ! -e "$work/go" ]; do sleep 0.05; done
exec "\$@"
EOF
  local option
  for option in /h /d; do
    rm -f "$work/go" "$work/raw"
    restart
    start 80 25 tmux-256color "" sh "$work/go.sh" "$work/game/palominka" "$option"
    tm pipe-pane -o -t play "cat >>$work/raw"
    sleep 0.2
    touch "$work/go"
    wait_until 10 "$option to end" ended
    expect_exit_code 0
    sleep 0.2
    if grep -q $'\033' "$work/raw"; then
      fail "escape sequence written by $option in a terminal: $(cat -v "$work/raw")"
    fi
    expect_restored
  done
  screen_has "Vytvaram default subor PALOM.DAT" || fail "no /d message"
  [ -e "$work/game/palom.dat" ] || fail "/d wrote no palom.dat"
  grep -q "Parametre:" "$work/help.txt" || fail "no help text through the pipe"
}

# A run-time error report (here: /d cannot replace palom.dat, which is a
# directory) ends the program with the DOS error as exit code, the report in the
# terminal and the terminal as it was.
case_run_time_error() {
  mkdir -p "$work/game/palom.dat/in-the-way"
  cp "$program" "$work/game/palominka"
  start 80 25 tmux-256color "" "$work/game/palominka" /d
  expect_restored
  wait_until 5 "the error report" screen_has "Runtime error "
  local reported
  reported=$(screen | sed -n 's/.*Runtime error \([0-9]*\):.*/\1/p' | head -1)
  [ -n "$reported" ] && [ "$reported" != 0 ] || fail "no DOS error number in the report"
  expect_exit_code "$reported"
}

# Where the terminal cannot be drawn on (TERM=dumb) or standard output is not
# a terminal, the program writes plain lines: not one escape sequence.
# A terminal that cannot draw (TERM=dumb, a type terminfo does not know, no
# TERM at all): no escape sequence, keys read at once and unechoed, and each
# screen the program waits on printed as lines.
case_plain_fallback() {
  cat >"$work/go.sh" <<EOF
#!/bin/sh
while [ ! -e "$work/go" ]; do sleep 0.05; done
exec "\$@"
EOF
  local kind
  for kind in dumb no-such-terminal unset; do
    rm -f "$work/go" "$work/raw"
    if [ "$kind" = unset ]; then
      start 80 25 dumb "" env -u TERM sh "$work/go.sh" "$program"
    else
      start 80 25 "$kind" "" sh "$work/go.sh" "$program"
    fi
    tm pipe-pane -o -t play "cat >>$work/raw"
    sleep 0.2
    touch "$work/go"
    wait_until 10 "the title screen's texts as lines ($kind)" screen_has "P A L O M I N K A  ver. 3.0"
    screen_has "Hi-Fi veza               1500" || fail "the prize list is not shown ($kind)"
    in_full_screen && fail "a terminal that cannot draw was taken over ($kind)"
    # One key, no Enter: it ends the title screen, and nothing echoes it.
    tm send-keys -t play q
    wait_until 10 "the failure message as a line ($kind)" screen_has "$failure_message"
    tm send-keys -t play z
    wait_until 10 "the program to end" ended
    expect_exit_code 0
    screen | grep -q '[qz]$' && fail "a key was echoed ($kind)"
    [ "$(screen | grep -cF -- "$failure_message")" = 1 ] || fail "the message printed twice ($kind)"
    wait_until 5 "the program's output in the pane's pipe ($kind)" grep -qF -- "$failure_message" "$work/raw"
    if grep -q $'\033' "$work/raw"; then fail "escape sequence ($kind): $(cat -v "$work/raw")"; fi
    expect_restored
    restart
  done

  rm -f "$work/go"
  restart
  start 80 25 tmux-256color "" sh -c 'exec "$0" /u >"$1"' "$program" "$work/out.txt"
  # The note on standard error comes after the terminal is opened (or not).
  wait_until 10 "the note that no window opens" screen_has "no display server is named"
  in_full_screen && fail "the terminal was taken over with standard output in a file"
  tm send-keys -t play x Enter
  wait_until 10 "the program to end" ended
  expect_exit_code 0
  grep -qF "$failure_message" "$work/out.txt" || fail "the message was not left in the file"
  if grep -q $'\033' "$work/out.txt"; then fail "escape sequence in the file: $(cat -v "$work/out.txt")"; fi
  expect_restored
}

case_small_terminal() {
  start 40 12 tmux-256color "" "$program" /u
  wait_for_full_screen_text "${failure_message:0:40}"
  [ "$(row 1)" = "${failure_message:0:40}" ] || fail "the part that fits is not shown"
  tm resize-window -t play -x 100 -y 30
  wait_until 5 "the whole message after the resize" sh -c \
    "tmux -L $socket capture-pane -p -t play | sed -n 1p | grep -qxF -- '$failure_message'"
  tm resize-window -t play -x 20 -y 5
  sleep 0.3
  running || fail "shrinking the terminal ended the program"
  tm send-keys -t play x
  expect_restored
  expect_exit_code 0
}

# ---- The probe ----

case_probe_glyphs() {
  start 80 25 tmux-256color "" "$probe" glyphs
  wait_for_full_screen_text "probe ready"
  local expected=(
    ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼|'
    ' !"#$%&'"'"'()*+,-./0123456789:;<=>?|'
    '@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_|'
    '`abcdefghijklmnopqrstuvwxyz{|}~⌂|'
    'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ|'
    'áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐|'
    '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀|'
    'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ |'
  )
  local i
  for i in "${!expected[@]}"; do
    [ "$(row $((i + 1)))" = "${expected[$i]}" ] || fail "row $((i + 1)) is not codes $((i * 32))..$((i * 32 + 31))"
  done
  screen_colours | sed -n 1p | grep -q '38;5;231m.*48;5;19m' || fail "glyph cells not white on blue"
  [ "$(pane_format '#{pane_title}')" = "$pane_title_before" ] || fail "a byte changed the title"
  [ "$(pane_format '#{window_bell_flag}')" = 0 ] || fail "a byte rang the bell"
  tm send-keys -t play x
  expect_restored
  expect_exit_code 0
  # Left behind as lines, every byte still a glyph.
  screen_has "${expected[0]}" || fail "control-code glyphs not left in the terminal"
  screen_has "${expected[6]}" || fail "box drawing not left in the terminal"
}

case_probe_keys() {
  start 80 25 tmux-256color "" "$probe" keys "$work/keys"
  wait_for_full_screen_text "probe ready"
  # One send-keys writes its keys together: they arrive in one read or a few.
  # Ctrl+Z is a key as any other: the terminal's suspend is off while the
  # program runs, as a DOS program had no such thing.
  tm send-keys -t play F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 Up Down Left Right Home End PPage NPage \
    IC DC Enter BSpace Tab a Z 7 S-F1 C-Left C-z
  # ESC alone is taken once the next byte is late: it goes after the probe has
  # logged the keys before it, and Ctrl+C after the probe has logged ESC.
  wait_until 10 "the probe to log 29 keys" sh -c "[ \$(wc -l <'$work/keys') -ge 29 ]"
  tm send-keys -t play Escape
  wait_until 10 "the probe to log ESC" sh -c "[ \$(wc -l <'$work/keys') -ge 30 ]"
  tm send-keys -t play C-c
  expect_restored
  expect_exit_code 0
  local keys="e59 e60 e61 e62 e63 e64 e65 e66 e67 e68 e72 e80 e75 e77 e71 e79 e73 e81"
  keys+=" e82 e83 c13 c8 c9 c97 c90 c55 e84 e115 c26 c27 q"
  [ "$(tr '\n' ' ' <"$work/keys" | sed 's/ $//')" = "$keys" ] ||
    fail "keys decoded as: $(tr '\n' ' ' <"$work/keys")"
}

case_probe_uncaught_exception() {
  start 80 25 tmux-256color "" "$probe" throw
  wait_for_full_screen_text "probe ready"
  tm send-keys -t play x
  expect_restored
  [ "$(cat "$work/exit")" != 0 ] || fail "an uncaught exception ended with exit code 0"
}

case_probe_fault() {
  start 80 25 tmux-256color "" "$probe" fault
  wait_for_full_screen_text "probe ready"
  tm send-keys -t play x
  expect_restored
  [ "$(cat "$work/exit")" != 0 ] || fail "a fault ended with exit code 0"
}

case_probe_error_report() {
  start 80 25 tmux-256color "" "$probe" error
  wait_for_full_screen_text "probe ready"
  tm send-keys -t play x
  expect_restored
  expect_exit_code 0
  # The report waited for the terminal to come back and follows the last screen.
  screen | grep -A3 "probe ready" | grep -q "Runtime error 103: File not open: palom.dat" ||
    fail "the error report is not after the last screen"
}

# Undefined behaviour while the screen is taken: in the sanitizer build its
# report ends the program, and the terminal is put back first.
case_probe_sanitizer_report() {
  start 80 25 tmux-256color "" "$probe" overflow
  wait_for_full_screen_text "probe ready"
  tm send-keys -t play x
  expect_restored
}

# ---- Signals ----

# Every signal whose default action ends a process ends the program within
# 100 ms, whatever it is doing, with the terminal put back.
ending_signals=(TERM INT HUP QUIT USR1 PIPE ALRM)

now_us() { echo "${EPOCHREALTIME/./}"; }
# Gone: no such process, or one that has ended and waits to be reaped.
process_gone() {
  [ ! -e "/proc/$1/stat" ] || [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" = Z ]
}
# ends_after SIGNAL: sends it and waits until the program is gone, printing
# how long that took. How fast is for the benchmarks to measure: a loaded
# machine can hold any process up.
ends_after() {
  local signal=$1 target started
  target=$(pid)
  started=$(now_us)
  kill -"$signal" "$target"
  process_ended() { process_gone "$target"; }
  wait_until 10 "SIG$signal to end the program" process_ended
  echo "SIG$signal: gone after $((($(now_us) - started) / 1000)) ms"
}
signal_number() { kill -l "$1"; }
# restart: ends the case's tmux server and waits until it is gone (it takes
# its time to end its panes): a new session asked of a server still going
# down goes down with it ("server exited unexpectedly").
restart() {
  tm kill-server 2>/dev/null || true
  server_gone() { ! tmux -L "$socket" -f /dev/null has-session 2>/dev/null; }
  wait_until 10 "the tmux server to go" server_gone
  rm -f "$work/exit" "$work/pid" "$work/stty"
}
# signal_ends_program START SIGNAL: runs START (which starts the program and
# waits until it is where the signal should find it), sends SIGNAL and waits
# until the program is gone.
signal_ends_program() {
  "$1"
  ends_after "$2"
}

start_in_title_screen() { start_title_screen; }

# At the title screen the program ends its own way: banner, exit code 0.
case_signals_title_screen() {
  local signal
  for signal in "${ending_signals[@]}"; do
    signal_ends_program start_in_title_screen "$signal"
    expect_restored
    expect_exit_code 0
    expect_banner_left
    restart
  done
}

start_in_blocked_read() {
  start 80 25 tmux-256color "" env LD_PRELOAD="$PALOMINKA_SLOW_READ" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" sh -c 'ulimit -c 0; exec "$0"' \
    "$work/game/palominka"
  reading() { ls -l "/proc/$(pid)/fd" 2>/dev/null | grep -q 'palom.dat$'; }
  wait_until 10 "palom.dat to be read" reading
}

# Blocked in a read of palom.dat that does not return (a network share that
# stopped answering): the terminal is put back and the signal's status given.
case_signals_blocked_read() {
  [ -n "${PALOMINKA_SLOW_READ:-}" ] || fail "PALOMINKA_SLOW_READ names no library"
  mkdir "$work/game"
  cp "$program" "$work/game/palominka"
  printf 'Fen\r\n0\r\n' >"$work/game/palom.dat"
  local signal
  for signal in "${ending_signals[@]}"; do
    signal_ends_program start_in_blocked_read "$signal"
    expect_restored
    expect_exit_code $((128 + $(signal_number "$signal")))
    restart
  done
}

start_in_full_pipe() {
  start 80 25 tmux-256color "" sh -c 'ulimit -c 0; exec "$0" >"$1"' "$program" "$work/pipe"
  # It writes its start-up notice at once, into the full pipe, and waits there.
  wait_until 10 "the program to block writing into the full pipe" grep -q pipe_write "/proc/$(pid)/wchan"
}

# Standard output is a pipe that nobody reads and that is full: the program is
# blocked writing its start-up notice.
case_signals_full_pipe() {
  mkfifo "$work/pipe"
  exec 3<>"$work/pipe"
  timeout 0.5 cat /dev/zero >"$work/pipe" || true
  local signal
  for signal in "${ending_signals[@]}"; do
    signal_ends_program start_in_full_pipe "$signal"
    expect_restored
    expect_exit_code $((128 + $(signal_number "$signal")))
    restart
  done
  exec 3>&-
}

# A program that never looks for input is ended for it, promptly, with the
# terminal put back and the signal's own exit status.
case_probe_quit_signals_ignored() {
  start 80 25 tmux-256color "" "$probe" deaf
  wait_for_full_screen_text "probe ready"
  kill -TERM "$(pid)"
  wait_until 1 "the program to end" ended
  expect_restored
  expect_exit_code 143
}

"case_$case_name"
echo "ok: $case_name"

# Shared by the tests of installed copies (sourced after ../sdl/xvfb.sh): the
# installed program in a window on a private Xvfb, compared with the screen
# that the machine model draws at the first wait of a game.

# start_installed PROGRAM: starts it at the first wait (/u /s) in $work; sets
# game_pid and wid.
start_installed() {
  require_x_tools
  start_xvfb 1400x1100
  start_in_window "$work" "$1" /u /s
  settle
}

# expect_first_wait_screen EXPECTED_PPM: the window shows that screen, the logo
# panel's picture, (492, 422)-(622, 474), first, then all of it.
expect_first_wait_screen() {
  [ "$(convert "$1" -crop 131x53+492+422 -format %k info:)" -gt 2 ] ||
    fail "the expected logo is a plain area: the comparison would show nothing"
  screenshot installed
  convert "$work/installed.png" -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage \
    -sample 640x480 "$work/installed-640.png"
  local crop differing
  for crop in 131x53+492+422 640x480+0+0; do
    convert "$work/installed-640.png" -crop "$crop" +repage "$work/got.ppm"
    convert "$1" -crop "$crop" +repage "$work/want.ppm"
    differing=$(compare -metric AE "$work/got.ppm" "$work/want.ppm" null: 2>&1)
    [ "$differing" = 0 ] || fail "$differing pixels of $crop differ from the build tree's program"
  done
}

# end_installed: ESC ends the program with exit code 0.
end_installed() {
  xdotool key --window "$wid" Escape 2>/dev/null
  local i
  for i in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  wait "$game_pid" || fail "the installed program ended with $?: $(cat "$work/stderr")"
}

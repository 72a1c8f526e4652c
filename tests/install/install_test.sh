#!/usr/bin/env bash
# `cmake --install --strip` into a DESTDIR: the files in their places, the
# desktop entry, metainfo and manual page valid, and the installed, stripped
# program drawing its logo and showing its icon in a real window (Xvfb) as the
# build tree's program draws them. A distribution's own strip step after the
# install cuts the logo off; running the install step again puts it back.
#
#   install_test.sh BUILD_DIR PALOMINKA FIRST_WAIT_FRAME ICON_64_PNG
source "$(dirname "$0")/../sdl/xvfb.sh"
source "$(dirname "$0")/installed_window.sh"

build_dir=$1
build_program=$2
first_wait_frame=$3
icon_64=$4
system_config_dir=$5
for tool in desktop-file-validate appstreamcli man strip; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup installs it)"
done

dest=$work/dest
DESTDIR=$dest cmake --install "$build_dir" --strip >"$work/install.log" 2>&1 ||
  fail "install failed: $(cat "$work/install.log")"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build_dir/CMakeCache.txt")
games=$(sed -n 's/^PALOMINKA_INSTALL_GAMESDIR:STRING=//p' "$build_dir/CMakeCache.txt")
case $games in /*) skip "the program is installed outside the prefix ($games)" ;; esac
root=$dest$prefix
id=io.github.palominka.Palominka

echo "== the file list"
expected=(
  $games/palominka
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/man/man6/palominka.6.gz
  share/doc/palominka/copyright
  share/doc/palominka/COPYING
  share/doc/palominka/changelog.gz
  share/doc/palominka/README.md
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
# The system-wide default ladder (/etc/palominka for a /usr install).
system_file=$dest$system_config_dir/palom.dat
[ -f "$system_file" ] || fail "$system_config_dir/palom.dat was not installed"
case $system_config_dir in "$prefix"/*) expected+=("${system_config_dir#"$prefix"/}/palom.dat") ;; esac
for file in "${expected[@]}"; do
  [ -f "$root/$file" ] || fail "$prefix/$file was not installed"
done
[ -x "$root/$games/palominka" ] || fail "the program is not executable"
extra=$(cd "$root" && find . -type f ! -path './share/doc/palominka/*' | sed 's|^\./||' | sort |
  comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[ -z "$extra" ] || fail "files installed that nobody asked for: $extra"
for size in 16 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
  identify -format '%w x %h' "$icon" | grep -qx "$size x $size" || fail "the ${size}x${size} icon has another size"
  # The reel's white face, its frame, the hearts and the transparent margin.
  [ "$(convert "$icon" -format %k info:)" -ge 4 ] || fail "the ${size}x${size} icon is nearly blank"
done

echo "== an installed copy writes nothing beside itself"
default_file=$'Fen\r\n0\r\nZehlicka\r\n50\r\nRadio\r\n100\r\nFriteza\r\n500\r\nVysavac\r\n1000\r\nHi-Fi veza\r\n1500\r\nSatelit\r\n2000\r\nPOK=12\r\nDEL=300\r\n'
cmp -s "$system_file" "$build_dir/data/palom.dat" || fail "the system-wide palom.dat is not the one built"
# As root (CI) this is root's /d: its own file, though it may write the games directory.
installed() {
  env -i PATH=/usr/bin:/bin HOME="$work/home" timeout 20 "$root/$games/palominka" "$@" \
    >"$work/out" 2>&1 || fail "palominka $* ended with $?: $(cat "$work/out")"
}
mkdir "$work/home"
installed /d
[ "$(cat "$work/home/.config/palominka/palom.dat"; echo x)" = "${default_file}x" ] ||
  fail "/d did not write the runner's own palom.dat"
[ ! -e "$root/$games/palom.dat" ] || fail "/d wrote beside the installed program"
printf 'Vlastny\r\n0\r\n' >"$system_file"
installed --system /d
[ "$(cat "$system_file"; echo x)" = "${default_file}x" ] || fail "/d --system did not write $system_file"
[ ! -e "$root/$games/palom.dat" ] || fail "/d --system wrote beside the installed program"
# The window below shows what a player sees with the system-wide ladder.
cp "$build_dir/data/palom.dat" "$system_file"
rm -r "$work/home/.config"

echo "== desktop entry, metainfo and manual page are valid"
desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop-file-validate"
grep -qx "Exec=$prefix/$games/palominka" "$root/share/applications/$id.desktop" ||
  fail "the desktop entry does not start the installed program"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man6/palominka.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man --warnings: $warnings"

echo "== the installed program is stripped and ends with the logo"
logo=$build_dir/generated/logo.bmp
file "$root/$games/palominka" | grep -q ", stripped" || fail "the installed program is not stripped"
tail -c 3722 "$root/$games/palominka" | cmp -s - "$logo" || fail "the installed program has lost its logo"

echo "== after a distribution's strip step, the install step puts the logo back"
strip --remove-section=.comment --remove-section=.note "$root/$games/palominka"
tail -c 3722 "$root/$games/palominka" | cmp -s - "$logo" && fail "strip left the trailer: the test shows nothing"
DESTDIR=$dest cmake --install "$build_dir" --strip >"$work/install.log" 2>&1 ||
  fail "second install failed: $(cat "$work/install.log")"
tail -c 3722 "$root/$games/palominka" | cmp -s - "$logo" || fail "the logo was not put back"

echo "== the installed program in a window: the logo panel and the icon"
"$first_wait_frame" "$build_program" "$work/expected.ppm" /u ||
  fail "the machine model's first-wait screen could not be made"
start_installed "$root/$games/palominka"
expect_first_wait_screen "$work/expected.ppm"

# _NET_WM_ICON: width, height, then one ARGB number a pixel.
xprop -id "$wid" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | tr -d ' ' | cut -d= -f2 | tr , '\n' \
  >"$work/window-icon.txt"
convert "$icon_64" -depth 8 rgba:- | od -An -v -tu1 -w4 |
  awk 'BEGIN {print 64; print 64} {printf "%.0f\n", (($4 * 256 + $1) * 256 + $2) * 256 + $3}' \
  >"$work/icon.txt"
cmp -s "$work/window-icon.txt" "$work/icon.txt" || fail "the window's icon is not the installed 64x64 icon"

end_installed
echo PASS

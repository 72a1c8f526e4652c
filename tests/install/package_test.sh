#!/usr/bin/env bash
# The Debian package that scripts/package builds: lintian finds no error, its
# dependencies name the shared libraries, and its contents, extracted with
# dpkg-deb -x, run and show the game screen in a real window (Xvfb) as the
# build tree's program draws it.
#
#   package_test.sh PACKAGE.deb BUILD_DIR     (BUILD_DIR: a build with the tests)
source "$(dirname "$0")/../sdl/xvfb.sh"
source "$(dirname "$0")/installed_window.sh"

package=$1
build_dir=$2
for tool in dpkg-deb lintian; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup installs it)"
done

echo "== lintian reports no error"
lintian --fail-on error --tag-display-limit 0 "$package" >"$work/lintian" 2>&1 ||
  fail "lintian reports errors: $(cat "$work/lintian")"
grep -v "root privileges" "$work/lintian" || true

echo "== the dependencies come from the shared libraries"
depends=$(dpkg-deb -f "$package" Depends)
for library in libc6 libsdl2-2.0-0 libncursesw6 libstdc++6; do
  grep -q "$library (>= " <<<"$depends" || fail "Depends lacks $library: $depends"
done

echo "== docs/install.md names the package's dependencies"
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends" | sort | paste -sd, | sed 's/,/, /g')
documented=$(sed -n '/^<!-- the package.s Depends, by name -->/{n;p;}' "$(dirname "$0")/../../docs/install.md")
[ "$names" = "$documented" ] ||
  fail "docs/install.md lists \"$documented\" where the package depends on \"$names\""

echo "== the files in their places"
dpkg-deb -x "$package" "$work/root"
id=io.github.palominka.Palominka
for file in usr/games/palominka usr/share/applications/$id.desktop \
  usr/share/metainfo/$id.metainfo.xml usr/share/man/man6/palominka.6.gz \
  usr/share/doc/palominka/copyright usr/share/doc/palominka/changelog.gz \
  usr/share/icons/hicolor/48x48/apps/$id.png; do
  [ -f "$work/root/$file" ] || fail "/$file is not in the package"
done
grep -qx "Exec=/usr/games/palominka" "$work/root/usr/share/applications/$id.desktop" ||
  fail "the desktop entry does not start /usr/games/palominka"

echo "== the system-wide palom.dat is a conffile in /etc"
[ -f "$work/root/etc/palominka/palom.dat" ] || fail "/etc/palominka/palom.dat is not in the package"
dpkg-deb --ctrl-tarfile "$package" | tar -xO ./conffiles >"$work/conffiles" ||
  fail "the package has no conffiles"
grep -qx /etc/palominka/palom.dat "$work/conffiles" ||
  fail "/etc/palominka/palom.dat is not a conffile: $(cat "$work/conffiles")"

echo "== the extracted program shows the game screen"
"$build_dir/tests/sdl/first_wait_frame" "$build_dir/src/app/palominka" "$work/expected.ppm" /u ||
  fail "the machine model's first-wait screen could not be made"
start_installed "$work/root/usr/games/palominka"
expect_first_wait_screen "$work/expected.ppm"
end_installed
echo PASS

#!/bin/sh
# deb_package.sh BUILD_DIR SCRATCH
# Builds the Debian package from the build tree, lists it, checks it with
# lintian (errors fail), unpacks it into a scratch root and runs its programs
# there on sample data made by its own tool.
set -eu
build=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/home"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" XDG_CONFIG_HOME="$scratch/home/config"

echo "$ cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/digitrove_*.deb)
dpkg-deb -f "$deb" Package Version Depends

echo "$ dpkg-deb -c"
dpkg-deb -c "$deb" | awk '{print $6}' >"$scratch/contents"
set -f  # the names below are patterns for grep
for f in ./usr/bin/digitrove ./usr/bin/digitrove-cli ./usr/lib/.*libTroveDown\.so\.1$ ./usr/include/TroveDown.h \
         ./usr/share/applications/ ./usr/share/metainfo/ ./usr/share/man/man1/digitrove.1.gz \
         ./usr/share/man/man1/digitrove-cli.1.gz ./usr/share/icons/hicolor/256x256/apps/digitrove.png \
         ./usr/share/bash-completion/completions/digitrove-cli ./usr/share/doc/digitrove/copyright; do
  grep -q "^$f" "$scratch/contents" || { echo "not in the package: $f"; cat "$scratch/contents"; exit 1; }
done
set +f
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || { echo "no dependency on Qt from shlibdeps"; exit 1; }

echo "$ lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" || exit 1

echo "$ dpkg-deb -x"
dpkg-deb -x "$deb" "$scratch/root"
bin="$scratch/root/usr/bin"
"$bin/digitrove-cli" --version
"$bin/digitrove-cli" sample-data "$scratch/data" --seed 7 >/dev/null
"$bin/digitrove-cli" --data-dir "$scratch/data" --today 2026-12-14 next-draw
"$bin/digitrove" --data-dir "$scratch/data" --today 2026-12-14 --screenshot "$scratch/shots" >"$scratch/screenshot.log" 2>&1 || { cat "$scratch/screenshot.log"; exit 1; }
[ -s "$scratch/shots/menu.png" ] || { echo "no menu.png"; exit 1; }
echo "package: all checks passed"

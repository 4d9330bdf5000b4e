#!/bin/sh
# install_tree.sh BUILD_DIR SCRATCH LIBDIR
# Installs the build into SCRATCH/prefix, checks what lands where, runs the
# installed programs on sample data made by the installed tool, and builds a
# program of its own against the installed library (pkg-config and CMake).
set -eu
build=$1 scratch=$2 libdir=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$scratch"
mkdir -p "$scratch/home"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" XDG_CONFIG_HOME="$scratch/home/config"
prefix="$scratch/prefix"

echo "$ cmake --install $build --prefix $prefix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"

cd "$prefix"
for f in bin/digitrove bin/digitrove-cli "$libdir/libTroveDown.so.1" "$libdir/libTroveDown.so" \
         include/TroveDown.h "$libdir/pkgconfig/TroveDown.pc" "$libdir/cmake/TroveDown/TroveDownConfig.cmake" \
         share/man/man1/digitrove.1.gz share/man/man1/digitrove-cli.1.gz \
         share/bash-completion/completions/digitrove-cli share/icons/hicolor/scalable/apps/digitrove.svg; do
  [ -e "$f" ] || { echo "missing: $f"; exit 1; }
done
for size in 16 22 24 32 48 64 128 256; do
  icon="share/icons/hicolor/${size}x${size}/apps/digitrove.png"
  file "$icon" | grep -q "PNG image data, $size x $size," || { echo "not a $size px icon: $icon"; exit 1; }
done
ls share/applications/*.desktop share/metainfo/*.metainfo.xml
readelf -d "$libdir/libTroveDown.so.1" | grep -q 'SONAME.*\[libTroveDown\.so\.1\]' || { echo "no SONAME libTroveDown.so.1"; exit 1; }

# The tool finds the installed library, not the build tree's.
found=$(ldd bin/digitrove-cli | sed -n 's/.*libTroveDown\.so\.1 => \([^ ]*\).*/\1/p')
[ "$(readlink -f "$found")" = "$(readlink -f "$libdir/libTroveDown.so.1")" ] || { echo "digitrove-cli binds '$found'"; exit 1; }

echo "$ bin/digitrove-cli --version"
bin/digitrove-cli --version
bin/digitrove-cli sample-data "$scratch/data" --seed 7 >/dev/null
echo "$ bin/digitrove-cli --data-dir DATA --today 2026-12-14 next-draw"
bin/digitrove-cli --data-dir "$scratch/data" --today 2026-12-14 next-draw
echo "$ bin/digitrove --data-dir DATA --screenshot SHOTS"
bin/digitrove --data-dir "$scratch/data" --today 2026-12-14 --screenshot "$scratch/shots" >"$scratch/screenshot.log" 2>&1 || { cat "$scratch/screenshot.log"; exit 1; }
[ -s "$scratch/shots/menu.png" ] || { echo "no menu.png"; exit 1; }

# A program of its own, through pkg-config and through find_package.
mkdir "$scratch/consumer"
cp "$here/consumer.c" "$scratch/consumer/"
cp "$here/consumer.cmake.txt" "$scratch/consumer/CMakeLists.txt"
cd "$scratch/consumer"
# shellcheck disable=SC2046
cc -o pc-consumer consumer.c $(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --cflags --libs TroveDown)
LD_LIBRARY_PATH="$prefix/$libdir" ./pc-consumer
cmake -S . -B build -DCMAKE_PREFIX_PATH="$prefix" >build.log
cmake --build build >>build.log
./build/consumer
echo "installed tree: all checks passed"

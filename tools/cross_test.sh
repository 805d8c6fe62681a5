#!/bin/sh
# Builds the quiz and its unit tests for one of Debian's architectures with
# the cross toolchain (crossbuild-essential-ARCH) and runs the unit tests
# under qemu-user; with --game, also whole games in tmux (the end-to-end
# tests of the game, the title and the plain lines) with the program under
# qemu. The build goes to build/cross-ARCH.
#
# usage: tools/cross_test.sh ARCH [--game]
set -eu

arch=${1:-}
game=${2:-}
root=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$root/cmake/toolchains/$arch.cmake
if [ -z "$arch" ] || ! grep -qs '^set(MIRQUON_CROSS_QEMU ' "$toolchain"; then
    echo "usage: tools/cross_test.sh ARCH, ARCH one of:" \
        $(cd "$root/cmake/toolchains" && grep -l '^set(MIRQUON_CROSS_QEMU ' *.cmake | sed 's/\.cmake$//') >&2
    exit 2
fi
field() { sed -n "s/^set($1 \(.*\))\$/\1/p" "$toolchain"; }
triplet=$(field MIRQUON_CROSS_TRIPLET)
qemu=$(field MIRQUON_CROSS_QEMU)
for tool in "$triplet-g++" "$qemu"; do
    command -v "$tool" >/dev/null || {
        echo "$tool is missing: apt-get install crossbuild-essential-$arch qemu-user" >&2
        exit 2
    }
done
build=$root/build/cross-$arch

# The toolchain file runs the bank generator and the test discovery, both
# at build time, through qemu as well.
cmake -S "$root" -B "$build" -G Ninja --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DMIRQUON_WERROR=ON -DMIRQUON_BENCH=OFF
cmake --build "$build" --target mirquon mirquon_tests
"$qemu" -L "/usr/$triplet" "$build/tests/mirquon_tests"
if [ "$game" = --game ]; then
    # The end-to-end tests start the program by one path: a wrapper runs it under qemu.
    wrapper=$build/mirquon-qemu
    printf '#!/bin/sh\nexec %s -L /usr/%s %s "$@"\n' "$qemu" "$triplet" "$build/mirquon" > "$wrapper"
    chmod +x "$wrapper"
    (cd "$root/tests/e2e" && MIRQUON_BINARY=$wrapper PYTHONDONTWRITEBYTECODE=1 \
        python3 -m unittest test_game test_title test_plain)
fi
echo "tools/cross_test.sh $arch${game:+ $game}: passed"

#!/bin/sh
# What exact binary32 costs on i386: bench/number_speed.cpp built three ways
# with Debian's i386 cross compiler and run on this machine (natively when
# the kernel runs 32-bit programs, else under qemu-i386):
#   sse2         -msse2 -mfpmath=sse, as CMakeLists.txt builds for i386
#   x87          the compiler's default for i386: 80-bit registers
#   float-store  x87, with every stored float rounded (-ffloat-store)
# The x87 builds need the check that float arithmetic is binary32 taken out,
# so they are built from a copy. Each row says whether its results are the
# SSE2 build's, bit for bit.
#
# usage: bench/x87_cost.sh   (needs crossbuild-essential-i386)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
compiler=i686-linux-gnu-g++
command -v "$compiler" >/dev/null || { echo "$compiler is missing: apt-get install crossbuild-essential-i386" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/mirquon-x87.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/src/console" "$work/src/bench" "$work/src/pc"
cp "$root"/console/*.h "$root"/console/numbers.cpp "$root"/console/typed_numbers.cpp "$root"/console/binding.cpp \
    "$work/src/console/"
cp "$root"/pc/*.h "$work/src/pc/"
cp "$root/bench/number_speed.cpp" "$work/src/bench/"
sed -i '/^static_assert(FLT_EVAL_METHOD == 0/d' "$work/src/console/numbers.cpp"

loader=/usr/i686-linux-gnu/lib/ld-linux.so.2
run() {
    if "$loader" --library-path /usr/i686-linux-gnu/lib "$1" >"$work/out" 2>/dev/null; then
        where=native
    else
        qemu-i386 -L /usr/i686-linux-gnu "$1" >"$work/out"
        where=qemu-i386
    fi
}

variants="sse2 x87 float-store"
for variant in $variants; do
    case $variant in
    sse2) flags="-msse2 -mfpmath=sse" ;;
    x87) flags="-mfpmath=387" ;;
    float-store) flags="-mfpmath=387 -ffloat-store" ;;
    esac
    # shellcheck disable=SC2086
    "$compiler" -std=c++20 -O2 -ffp-contract=off $flags -I"$work/src" \
        "$work"/src/bench/number_speed.cpp "$work"/src/console/*.cpp -o "$work/$variant"
done

# Nine rounds, the builds in turn within each, so that the machine's other
# work falls on all three alike; each figure is a build's fastest.
rounds=${ROUNDS:-9}
round=0
while [ "$round" -lt "$rounds" ]; do
    for variant in $variants; do
        run "$work/$variant"
        sed -n 1p "$work/out" >>"$work/$variant.speed"
        sed -n 2p "$work/out" >"$work/$variant.results"
    done
    round=$((round + 1))
done

echo "i386, $where, fastest of $rounds runs each (ns):"
printf '%-12s %16s %13s %13s  %s\n' build "arithmetic step" "printed form" "typed number" results
for variant in $variants; do
    if cmp -s "$work/$variant.results" "$work/sse2.results"; then same="as SSE2's"; else same="DIFFER from SSE2's"; fi
    # "arithmetic step 11.28 ns, printed form 243.0 ns, typed number 171.5 ns"
    awk -v name="$variant" -v same="$same" '
        { a = $3; p = $7; t = $11
          if (NR == 1 || a < ba) ba = a; if (NR == 1 || p < bp) bp = p; if (NR == 1 || t < bt) bt = t }
        END { printf "%-12s %16.2f %13.1f %13.1f  %s\n", name, ba, bp, bt, same }' "$work/$variant.speed"
done

#!/usr/bin/env bash
# Builds the Debian package twice from this tree's source package, in folders
# of different names and depths, with the clock two days apart (faketime) and
# a different time zone and umask, and fails unless the .deb files are the
# same bit for bit. Usage: tools/reproducible_check.sh [--keep]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
keep=no
[ "${1:-}" = --keep ] && keep=yes

work=$(mktemp -d "${TMPDIR:-/tmp}/mirquon-reproducible.XXXXXX")
# The builds are kept for a look when they differ, or when asked.
finish() {
    local status=$?
    if [ "$status" -eq 0 ] && [ "$keep" = no ]; then rm -rf "$work"; else echo "builds kept in $work"; fi
}
trap finish EXIT

# The source package, as dpkg-source makes it from this tree (debian/source/options
# leaves out what a build leaves behind), and then two trees unpacked from it.
(cd "$work" && dpkg-source --build "$root" >/dev/null)
dsc=$(cd "$work" && ls mirquon_*.dsc)

# Runs the build in folder $1, the rest of the arguments before dpkg-buildpackage.
build() {
    local folder=$1
    shift
    mkdir -p "$folder"
    dpkg-source --extract "$work/$dsc" "$folder/mirquon" >/dev/null 2>&1
    (cd "$folder/mirquon" && "$@" dpkg-buildpackage --build=binary -us -uc) >"$folder/build.log" 2>&1 ||
        { tail -40 "$folder/build.log" >&2; echo "the build in $folder failed" >&2; exit 1; }
}

first=$work/r1
second=$work/r2/x
start=$SECONDS
build "$first" env TZ=UTC bash -c 'umask 022; exec "$@"' umask
if command -v faketime >/dev/null 2>&1; then
    build "$second" env TZ=Pacific/Kiritimati bash -c 'umask 002; exec "$@"' umask faketime -f +2d
else
    echo "faketime is not installed: the second build runs a few seconds later instead"
    sleep 3
    build "$second" env TZ=Pacific/Kiritimati bash -c 'umask 002; exec "$@"' umask
fi
echo "two builds: $((SECONDS - start)) s"

differ=0
for deb in "$first"/*.deb; do
    name=$(basename "$deb")
    if [ ! -f "$second/$name" ]; then
        echo "$name: missing from the second build" >&2
        differ=1
    elif cmp -s "$deb" "$second/$name"; then
        echo "$name: identical ($(sha256sum <"$deb" | cut -c1-16))"
    else
        echo "$name: DIFFERS" >&2
        differ=1
        if command -v diffoscope >/dev/null 2>&1; then
            diffoscope --text - "$deb" "$second/$name" >&2 || true
        else
            # Without diffoscope: the members whose contents differ.
            diff <(dpkg-deb --fsys-tarfile "$deb" | tar -xO --to-command='echo "$TAR_FILENAME $(sha256sum | cut -c1-16)"') \
                 <(dpkg-deb --fsys-tarfile "$second/$name" | tar -xO --to-command='echo "$TAR_FILENAME $(sha256sum | cut -c1-16)"') >&2 || true
        fi
    fi
done
[ -n "$(ls "$first"/*.deb 2>/dev/null)" ] || { echo "no .deb was built" >&2; exit 1; }
exit "$differ"

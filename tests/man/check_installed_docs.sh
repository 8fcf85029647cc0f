#!/bin/sh
# Installs the build into a scratch prefix as cmake --install does and fails
# on every document an installed man page names that is not there.
#   check_installed_docs.sh BUILD_DIR SCRATCH_DIR
build="$1"
prefix="$2/local-prefix"  # a minus, which the pages must escape
rm -rf "$2"
cmake --install "$build" --prefix "$prefix" >/dev/null || exit 1
status=0
named=0
for page in "$prefix"/share/man/man1/*.1 "$prefix"/share/man/de/man1/*.1; do
    # The paths set in italics under FILES and SEE ALSO; "\-" is a minus.
    for path in $(sed -n 's/^\.I \(\/.*\/doc\/.*\)$/\1/p' "$page" | sed 's/\\-/-/g'); do
        named=$((named + 1))
        if [ ! -e "$path" ]; then
            echo "$page names $path, which this install did not put there"
            status=1
        fi
    done
done
if [ "$named" -eq 0 ]; then
    echo "no man page names a document"
    status=1
fi
[ "$status" -eq 0 ] && echo "$named documents named by the installed man pages, each where it is"
exit $status

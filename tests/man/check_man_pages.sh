#!/bin/sh
# Renders every page in MANDIR/man1 as man does and fails on any warning.
# From MANDIR, so that ".so man1/..." pages resolve as they do installed.
cd "$1" || exit 1
status=0
for page in man1/*.1; do
    if ! warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"; then
        echo "$page: man failed"
        status=1
    fi
    if [ -n "$warnings" ]; then
        printf '%s:\n%s\n' "$page" "$warnings"
        status=1
    fi
done
exit "$status"

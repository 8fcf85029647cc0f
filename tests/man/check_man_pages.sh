#!/bin/sh
# Renders every page in MANDIR/man1, man5 and their German de/ folders as man
# does and fails on any warning; from the folder above man1, so that ".so man1/..." pages
# resolve as they do installed. A German page has the sections and the long
# options of its English one.
cd "$1" || exit 1
status=0
fail() {
    printf '%s\n' "$*"
    status=1
}
render() {
    if ! warnings="$(cd "$1" && LANG=C.UTF-8 MANWIDTH=80 man --warnings -l "$2" 2>&1 >/dev/null)"
    then
        fail "$1/$2: man failed"
    fi
    [ -z "$warnings" ] || fail "$1/$2:" "$warnings"
}
sections() { grep -c '^\.SH' "$1"; }
options() { grep -o '\\-\\-[a-z][a-z-]*' "$1" | sort -u; }

for page in man1/*.1 man5/*.5; do
    render . "$page"
done
for page in de/man1/*.1 de/man5/*.5; do
    render de "${page#de/}"
    english="${page#de/}"
    if [ ! -f "$english" ]; then
        fail "$page: no English $english"
    elif [ "$(sections "$page")" != "$(sections "$english")" ]; then
        fail "$page: $(sections "$page") sections, $english $(sections "$english")"
    elif [ "$(options "$page")" != "$(options "$english")" ]; then
        fail "$page: not the long options of $english:" \
            "$(options "$english" | sed 's/\\//g' | tr '\n' ' ')"
    fi
done
exit "$status"

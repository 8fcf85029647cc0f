#pragma once

// The one place that decides how curses is included: the wide-character
// interface of ncursesw, whatever feature macros the build sets.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

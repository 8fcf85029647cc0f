#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/program_launch.h"
#include "tests/support/settings_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/terminal/pty_session.h"

namespace velmora::e2e {

// The e2e tests speak the harness's terms throughout.
using namespace harness;

using test::program_in;
using test::TempFolder;
using test::velmora_b_program;
using test::velmora_program;
using test::zeilex_program;

// The same program, seeing the given local time ("2026-03-07 10:00:00")
// as the system clock.
SessionOptions at_time(SessionOptions options, std::string when);

using test::default_settings;

// The screen's text, rows joined by one blank and runs of blanks shrunk to
// one, so a message can be found however it is wrapped or centred.
std::string flat_text(const VtermScreen& screen);

// Bytes from the text form of the fixtures: UTF-8 characters stand for
// their code page 437 bytes; {SI} {DC2} {ESC} {FF} {CRLF} for control
// bytes; {n*c} for n times the character c; line breaks are not bytes;
// lines starting with "#" are comments.
std::string fixture_bytes(std::string_view text);
std::string read_fixture(std::string_view name);

// Bytes written back in the fixtures' text form, one printer line per
// line, so a failing comparison shows where the streams part.
std::string readable_bytes(std::string_view bytes);

}  // namespace velmora::e2e

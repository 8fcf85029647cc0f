#pragma once

#include <string>
#include <vector>

#include "receipt/styled_line.h"

namespace velmora {

// The ESC/P bytes of a line, as the items the printer channel sends
// whole: each run is an item, and so is each switch of style, unless the
// run takes it. Rules are the line-drawing characters of code page 437.
// A line that leaves the plain style switches back at its end.
std::vector<std::string> escp_items(const StyledLine& line);

// ESC @ or a form feed.
std::string escp_job_end(JobEnd end);

}  // namespace velmora

#pragma once

#include <string>

#include "journal/journal_reading.h"

namespace velmora {

// One booking as a person reads it, a line per fact.
std::string booking_text(const Booking& booking);

}  // namespace velmora

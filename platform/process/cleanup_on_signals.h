#pragma once

namespace velmora {

// From now on every signal that ends the program (ending_signals()) first
// runs the clean-up list (common/cleanup_list.h), then ends the program as
// it would have. A signal the program ignores stays ignored; a fault of the
// program's own, once the list has run, goes on to the handling it had
// before (a sanitizer's report, or the default end). For the whole process:
// calls after the first do nothing.
void clean_up_on_ending_signals();

}  // namespace velmora

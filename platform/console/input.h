#pragma once

#include <string>
#include <variant>

#include "platform/console/key.h"

namespace velmora {

// Characters that came at once rather than key by key: a paste that the
// terminal marked as one, or a typed character that the code page spells
// in several ("€" as "EUR"). Line ends and other control codes stay in it
// as their codes: they are text here, never keys.
struct ArrivedText {
    std::string cp437;
    bool pasted = false;

    friend bool operator==(const ArrivedText&, const ArrivedText&) = default;
};

// What the keyboard gave: one key, or a text.
using Input = std::variant<Key, ArrivedText>;

}  // namespace velmora

// Space-separated words of a line of text (command lines, script lines).
#pragma once

#include <string_view>

namespace platform {

// Splits the next space-separated word off the front of `rest`; empty when none is left.
std::string_view next_word(std::string_view& rest);

}  // namespace platform

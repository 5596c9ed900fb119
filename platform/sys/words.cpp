/*
 * Cuts words off as views into the caller's text, so they live only as long as that text.
 */
#include "platform/sys/words.h"

#include <algorithm>

namespace platform {

std::string_view next_word(std::string_view& rest)
{
    const size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    // For the last word find gives npos, the largest size_t, so the minimum is the remaining
    // length.
    const size_t end = std::min(rest.find(' '), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

}  // namespace platform

// The lines of the effect definition files (contrails.ini, specialfx.ini).
#pragma once

#include <string_view>

// Each line without its line end: LF and CR LF ends read alike. A line is at most 254
// characters; the rest of a longer one is dropped.
template <class Visit>
void for_each_effect_line(std::string_view text, Visit&& visit)
{
    constexpr size_t max_line = 254;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        visit(line.substr(0, max_line));
    }
}

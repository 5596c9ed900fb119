// What the comm panel was asked to show, read back from the recorded calls.
#pragma once

#include <string>
#include <vector>

#include "core/recorded_calls.h"

namespace test_support {

// The texts of the comm messages asked for since the calls were cleared, in order; without a
// text table a key is its own text.
inline std::vector<std::string> comm_texts_asked()
{
    std::vector<std::string> asked;
    for (int i = 0; i < recorded_call_count && i < recorded_call_capacity; ++i) {
        if (std::string(recorded_calls[i].what) == "comm_message")
            asked.emplace_back(recorded_calls[i].reason);
    }
    return asked;
}

}  // namespace test_support

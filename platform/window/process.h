// Starting another program: an argument array, never a shell, so no text can change what runs.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Starts the program at its path with the arguments (not counting the program itself) in the
// working directory; true when the process was created. The caller does not wait for it.
bool start_process(const std::string& program, const std::vector<std::string>& arguments,
    const std::string& working_dir);

}  // namespace platform

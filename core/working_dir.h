// The working directory captured at start-up: the root of saves, profiles and logs.
#pragma once

#include <string>
#include <string_view>

// The current directory at start-up; empty before working_dir_init and after working_dir_free.
extern std::string working_dir;

// Captures the current directory. 0 on success, non-zero when it cannot be read.
int working_dir_init();

// Forgets the working directory (shutdown).
void working_dir_free();

// A path text as the file system takes it: every '\' becomes '/'.
std::string native_path(std::string_view path);

// A path below the working directory, e.g. working_path("save\\player.sav").
std::string working_path(std::string_view relative);

// A run's own data folder made from the demo data, cheaply: each smoke run starts from one.
#pragma once

#include <filesystem>

namespace test_support {

// Fills the folder with the demo data's folders and files. The pictures, sounds and videos, which
// are most of its size and which neither the game nor a test writes, are hard links to the demo
// data's (copies where no link can be made, as across file systems); every other file is a copy
// of its own, for the run to write over.
void copy_demo_data(const std::filesystem::path& into);

}  // namespace test_support

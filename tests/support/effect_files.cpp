#include "support/effect_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace test_support {

std::string demo_effect_file(const char* name)
{
    const std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path() / "../../data/tree/data/shaders" / name;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace test_support

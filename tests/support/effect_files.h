// The demo effect files of the repository, for tests that draw with the real programs.
#pragma once

#include <string>

namespace test_support {

class TempDir;

// The text of data/tree/data/shaders/<name>; empty when there is none.
std::string demo_effect_file(const char* name);

// Copies every file of data/tree/data/shaders into the folder's "shaders".
void copy_demo_effect_files(const TempDir& data);

// Copies every texture the demo data step wrote into the folder's "textures"; none when the demo
// data is not built.
void copy_demo_textures(const TempDir& data);

// Every effect file the effects manager loads.
inline constexpr const char* demo_effect_names[] = {
    "shipEffects.fx", "laser.fx", "psys.fx", "screen.fx", "hj.fx", "shield.fx", "flare.fx", "skybox.fx"};

}  // namespace test_support

// A small terrain data set for a test: the four definition files and every binary file that the
// engine start and the load of its planets read, written into a folder. A test replaces single
// texts or files to show a fault, then writes the set before the file layer starts.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace test_support {

class TerrainDataBuilder {
public:
    // An earth-like type (ground "soil", a climate band), "GASEOUS", "DESTROYED"; a crater map.
    static const char* const default_types;
    // "Terra" (earth-like, with a global map and one zone placing "camp"), "Jove" (gaseous).
    static const char* const default_planets;
    // Object "HUT"; scene "camp" with the hut.
    static const char* const default_objects;
    static const char* const default_scenes;

    TerrainDataBuilder& types(std::string text);
    TerrainDataBuilder& planets(std::string text);
    TerrainDataBuilder& objects(std::string text);
    TerrainDataBuilder& scenes(std::string text);
    // Replaces (or adds) one file by name.
    TerrainDataBuilder& file(const std::string& name, std::string bytes);
    // Leaves one file out.
    TerrainDataBuilder& without(const std::string& name);

    // Writes every file into the folder.
    void write(const std::filesystem::path& folder) const;

    // The bytes a file of the set holds (empty when it is left out).
    std::string bytes(const std::string& name) const;

private:
    std::map<std::string, std::string> files_ = defaults();

    static std::map<std::string, std::string> defaults();
};

}  // namespace test_support

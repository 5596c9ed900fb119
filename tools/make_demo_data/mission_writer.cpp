/*
 * Turns the mission sources into pairs of .DAT and .MIS files. The scenario list gives a stem and
 * a source name on each line; the source is assembled when first needed, kept in a map, and
 * written under that stem. When the list is done, the map is walked once more to write each source
 * under its own name. The first failure ends the step.
 */
#include "tools/make_demo_data/mission_writer.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "tools/data_writers/file_image.h"
#include "tools/data_writers/mission_source.h"

namespace {

bool read_source(const std::filesystem::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The assembled files of a source, assembled once however many stems play it.
const mission_images* assembled(const std::filesystem::path& folder, const std::string& source,
                                 std::map<std::string, mission_images>& done)
{
    // Map entries do not move when others are added, so the pointer handed out stays valid while
    // the map lives.
    if (const auto found = done.find(source); found != done.end())
        return &found->second;
    std::string text;
    std::string error;
    mission_images images;
    if (!read_source(folder / (source + ".mission"), text))
        return nullptr;
    if (!assemble_mission(text, images, error)) {
        std::fprintf(stderr, "%s.mission: %s\n", source.c_str(), error.c_str());
        return nullptr;
    }
    return &done.emplace(source, std::move(images)).first->second;
}

bool write_stem(const std::filesystem::path& out, const std::string& stem, const mission_images& images)
{
    return write_file_image(out / (stem + ".DAT"), images.strings) &&
           write_file_image(out / (stem + ".MIS"), images.mission);
}

}  // namespace

bool write_missions(const DemoDataDirs& dirs)
{
    const std::filesystem::path folder = dirs.source / "missions";
    const std::filesystem::path out = dirs.out / "data" / "missions";
    std::filesystem::create_directories(out);
    std::string list;
    if (!read_source(folder / "scenarios.txt", list))
        return false;
    std::map<std::string, mission_images> done;
    std::istringstream lines(list);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string stem;
        std::string source;
        // Blank lines and lines starting with # are skipped. Reading by words also drops a
        // carriage return, which the binary read leaves in the text.
        if (!(words >> stem) || stem[0] == '#')
            continue;
        // A stem without a source gives null and fails the step; words after the second are
        // ignored.
        const mission_images* const images = words >> source ? assembled(folder, source, done) : nullptr;
        if (images == nullptr || !write_stem(out, stem, *images))
            return false;
    }
    // Each source is also played under its own name.
    for (const auto& [source, images] : done) {
        // Only sources named in the list get here; a .mission file that no line mentions is never
        // assembled.
        if (!write_stem(out, source, images))
            return false;
    }
    return true;
}

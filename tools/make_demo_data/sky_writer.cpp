/*
 * Turns each sky section of skies.txt into one entry of data/skybox.ini and six PNG pictures in
 * data/textures. A section is read into a demo_sky and checked before its entry or pictures are
 * written, so a refused section leaves nothing of its own, while the output of earlier ones stays.
 * The face index 0 to 5 ties the source keys, the colours, the ini lines and the file suffixes
 * together, so their order must change in step.
 */
#include "tools/make_demo_data/sky_writer.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/image/image.h"
#include "tools/make_demo_data/canvas.h"
#include "tools/make_demo_data/table_source.h"

namespace {

namespace fs = std::filesystem;

constexpr int sky_picture_size = 128;
constexpr const char* sky_face_keys[6] = {"bk", "fr", "lf", "rt", "dn", "up"};
constexpr const char* sky_face_suffixes[6] = {"_BK", "_FR", "_LF", "_RT", "_DN", "_UP"};

struct demo_sky {
    std::string name;
    int32_t faces[6][3] = {};
    long stars = 0;
};

bool read_sky(const SectionSource& source, const SourceSection& section, demo_sky& sky)
{
    int found = 0;
    for (const SourceEntry& entry : section.entries) {
        bool ok = true;
        if (entry.key == "name")
            sky.name = entry.value;
        else if (entry.key == "stars")
            ok = source.integer(entry, 0, 10000, sky.stars);
        for (int face = 0; face < 6; ++face) {
            if (entry.key == sky_face_keys[face]) {
                ok = source.integers3(entry, sky.faces[face]);
                ++found;
            }
        }
        if (!ok)
            return false;
    }
    // found counts accepted face lines, so a sky that has all six and repeats one reaches 7 and is
    // refused. stars may be left out and stays 0.
    if (sky.name.empty() || found != 6)
        return source.fail(section.line, "a sky needs a name and six face colours");
    return true;
}

// The face colour at the top fading to a third of it at the bottom, with white dots placed by a
// fixed generator so that every run writes the same pictures.
Canvas sky_face(const int32_t (&colour)[3], long stars, uint32_t seed)
{
    Canvas canvas(sky_picture_size, sky_picture_size);
    for (int y = 0; y < sky_picture_size; ++y) {
        // The factor falls from 1.0 in row 0 to 0.34 in row 127, so a channel of 100 ends near 34.
        const float fade = 1.0f - 0.66f * static_cast<float>(y) / (sky_picture_size - 1);
        const uint32_t argb = rgb(static_cast<int>(colour[0] * fade), static_cast<int>(colour[1] * fade),
            static_cast<int>(colour[2] * fade));
        for (int x = 0; x < sky_picture_size; ++x)
            canvas.set(x, y, argb);
    }
    uint32_t state = seed;
    for (long i = 0; i < stars; ++i) {
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves a 24-bit number, so the cast cannot go negative and the
        // remainder stays within 0 to 127.
        const int x = static_cast<int>(state >> 8) % sky_picture_size;
        state = state * 1664525u + 1013904223u;
        const int y = static_cast<int>(state >> 8) % sky_picture_size;
        // The top four bits give 0 to 15, so the grey runs from 150 to 255 in steps of 7.
        const int level = 150 + static_cast<int>(state >> 28) * 7;
        canvas.set(x, y, rgb(level, level, level));
    }
    return canvas;
}

bool write_sky_pictures(const demo_sky& sky, const fs::path& folder)
{
    bool ok = true;
    for (int face = 0; face < 6; ++face) {
        // The face number in the seed gives each side its own star pattern: face 2 of a sky named
        // "Sol" starts from 2 * 7919 + 3 = 15841.
        const Canvas canvas = sky_face(sky.faces[face], sky.stars, static_cast<uint32_t>(face * 7919 + sky.name.size()));
        const fs::path path = folder / (sky.name + sky_face_suffixes[face] + ".png");
        std::vector<uint8_t> bytes(canvas.pixels.size() * 4);
        for (size_t i = 0; i < canvas.pixels.size(); ++i) {
            for (int b = 0; b < 4; ++b)
                bytes[i * 4 + static_cast<size_t>(b)] = static_cast<uint8_t>(canvas.pixels[i] >> (8 * b));
        }
        if (!platform::image::save_png(path.string(), sky_picture_size, sky_picture_size, bytes.data(),
                sky_picture_size * 4)) {
            std::fprintf(stderr, "%s: cannot be written\n", path.string().c_str());
            ok = false;
        }
    }
    return ok;
}

void write_ini_entry(std::ofstream& ini, const demo_sky& sky)
{
    ini << sky.name << "\r\n";
    for (const auto& colour : sky.faces)
        ini << colour[0] << ' ' << colour[1] << ' ' << colour[2] << "\r\n";
}

}  // namespace

bool write_skies(const DemoDataDirs& dirs)
{
    SectionSource source;
    if (!source.read(dirs.source / "tables" / "skies.txt"))
        return false;
    const fs::path pictures = dirs.out / "data" / "textures";
    std::error_code error;
    // This also makes data/, which skybox.ini needs, so it comes before the open. A failure here
    // shows up when the files themselves cannot be written.
    fs::create_directories(pictures, error);
    const fs::path ini_path = dirs.out / "data" / "skybox.ini";
    std::ofstream ini(ini_path, std::ios::binary);
    bool ok = static_cast<bool>(ini);
    for (const SourceSection& section : source.sections()) {
        demo_sky sky;
        if (section.name != "sky" || !read_sky(source, section, sky))
            return section.name == "sky" ? false : source.fail(section.line, "unknown section");
        write_ini_entry(ini, sky);
        // The call stands before ok so that a failed picture in one sky does not keep the next
        // sky's pictures from being written.
        ok = write_sky_pictures(sky, pictures) && ok;
    }
    // Closing flushes the buffered text, so the test below covers a failed open, a failed write
    // and a failed flush.
    ini.close();
    if (!ini) {
        std::fprintf(stderr, "%s: cannot be written\n", ini_path.string().c_str());
        return false;
    }
    return ok;
}

/*
 * Draws one captioned bust for each entry of the crew tables and saves it as a bitmap under the
 * file name the table gives. The computer comes first, then officers, pilots and extra speakers,
 * with one running index across them that picks the tint. A portrait's colour therefore depends on
 * its place in that order, and an entry added early recolours those after it. The first failed
 * save stops the rest.
 */
#include "tools/make_demo_data/portrait_art_writer.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <system_error>

#include "ship/crew_tables.h"
#include "tools/make_demo_data/canvas.h"

namespace {

namespace fs = std::filesystem;

constexpr int portrait_size = 128;
const uint32_t portrait_caption = rgb(230, 230, 230);
const uint32_t portrait_frame = rgb(85, 255, 85);

// A bust in a colour of its own, so that two speakers on the comm panel are told apart.
uint32_t portrait_tint(int index)
{
    // Each remainder is taken before 60 is added, so channels lie in 60..209 and stand out from
    // the dark background. Index 1 gives 113, 157, 91. The index must not be negative.
    return rgb(60 + index * 53 % 150, 60 + index * 97 % 150, 60 + index * 31 % 150);
}

void portrait_bust(Canvas& canvas, uint32_t tint)
{
    const int cx = portrait_size / 2;
    for (int y = 0; y < portrait_size; ++y) {
        for (int x = 0; x < portrait_size; ++x) {
            const int dx = x - cx;
            const int head_dy = y - 44;
            const bool head = dx * dx + head_dy * head_dy <= 22 * 22;
            // The half-width grows from 23 pixels at row 72 to 47 at row 103, which leaves the
            // rows below free for the caption at 116.
            const bool shoulders = y >= 72 && y < 104 && dx * dx <= (y - 60) * (y - 60) + 400;
            if (head || shoulders)
                canvas.set(x, y, tint);
        }
    }
}

std::string portrait_caption_of(const char* text)
{
    std::string caption = text;
    for (char& c : caption)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // toupper is undefined for negative values, hence the cast to unsigned char.
    return caption;
}

// The caption is the name shown beside it, or the file's stem for the crew groups.
bool portrait_write(const fs::path& folder, const char* file, const char* caption, int index)
{
    Canvas canvas(portrait_size, portrait_size);
    fill_box(canvas, 0, 0, portrait_size - 1, portrait_size - 1, rgb(10, 24, 40));
    portrait_bust(canvas, portrait_tint(index));
    draw_frame(canvas, 0, 0, portrait_size - 1, portrait_size - 1, portrait_frame);
    draw_label(canvas, portrait_caption_of(caption), portrait_size / 2, 116, 1, portrait_caption);
    return save_bmp(canvas, folder / file);
}

std::string portrait_stem(const char* file)
{
    const std::string name = file;
    // A name without a dot is kept whole, since substr accepts npos as its length.
    return name.substr(0, name.rfind('.'));
}

}  // namespace

bool write_portrait_art(const DemoDataDirs& dirs)
{
    const fs::path folder = dirs.out / "data" / "interface";
    std::error_code error;
    fs::create_directories(folder, error);
    int index = 0;
    bool ok = true;
    const auto by_stem = [&](const char* file) {
        ok = ok && portrait_write(folder, file, portrait_stem(file).c_str(), index++);
    };
    by_stem(crew_computer_portrait);
    for (const char* file : crew_officer_portraits)
        by_stem(file);
    for (const char* file : crew_pilot_portraits)
        by_stem(file);
    // The extra speakers cover the crew groups, the marine kinds and the visitors.
    for (const crew_extra_speaker& speaker : crew_extra_speakers)
        ok = ok && portrait_write(folder, speaker.portrait, speaker.name, index++);
    return ok;
}

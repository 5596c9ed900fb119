/*
 * Draws a framed, captioned picture for each distinct file named in the weapon table, at the size
 * given there, and a 48 x 48 one for each equipment picture. The first picture that cannot be
 * saved ends the run with false.
 */
#include "tools/make_demo_data/weapon_art_writer.h"

#include <cctype>
#include <set>
#include <string>
#include <system_error>

#include "hud/weapon_pictures.h"
#include "tools/make_demo_data/canvas.h"

namespace {

namespace fs = std::filesystem;

// The panel is drawn additively, so black is see-through and the outline and caption glow.
bool weapon_picture_write(const fs::path& folder, const char* file, int width, int height)
{
    Canvas canvas(width, height);
    const uint32_t lit = rgb(120, 200, 255);
    draw_frame(canvas, 1, 1, width - 2, height - 2, lit);
    std::string caption = file;
    // The caption is the file name up to "ico"; a name without it is kept whole, extension
    // included, because find then returns npos.
    caption = caption.substr(0, caption.find("ico"));
    for (char& c : caption)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    draw_label(canvas, caption, width / 2, height / 2, width >= 128 ? 2 : 1, lit);
    return save_canvas_tga(canvas, folder / file);
}

}  // namespace

bool write_weapon_art(const DemoDataDirs& dirs)
{
    const fs::path folder = dirs.out / "data" / "gfx";
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    // Table entries may name the same file; only the first is drawn, so its width and height
    // decide the picture.
    std::set<std::string> written;
    for (const fp_picture& picture : fp_pictures) {
        if (written.insert(picture.file).second && !weapon_picture_write(folder, picture.file, picture.width, picture.height))
            return false;
    }
    for (const char* file : fp_equipment_pictures) {
        if (!weapon_picture_write(folder, file, 48, 48))
            return false;
    }
    return true;
}

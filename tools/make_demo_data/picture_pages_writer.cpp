#include "tools/make_demo_data/picture_pages_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include "platform/image/image.h"
#include "tools/make_demo_data/canvas.h"
#include "tools/make_demo_data/key_card_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int viewer_page_width = 1024;
constexpr int viewer_page_height = 768;
constexpr int galaxy_size = 2048;
// Half the widest cluster label ("SECTOR 12", 159 pixels at scale 3) and more; its glow reaches 40
// and its label 67 below its centre.
constexpr int galaxy_cluster_margin = 120;
// Under the title, drawn at scale 10 about row 60.
constexpr int galaxy_title_bottom = 100;
// Demo sets are short: the viewer shows a cleared page for the numbers past them.
constexpr int demo_book_pages = 3;

struct ViewerPageSet {
    const char* prefix;
    const char* suffix;
    const char* title;
    int pages;
    uint32_t paper;
};

// Each set in a colour of its own so a reader of the screen can tell them apart.
constexpr ViewerPageSet viewer_page_sets[] = {
    {"game_manual_", ".jpg", "MANUAL", demo_book_pages, 0xFF305828},
    {"game_tutorial_", ".jpg", "TUTORIAL", demo_book_pages, 0xFF583028},
};

bool save_viewer_page(const Canvas& canvas, const fs::path& path)
{
    const auto* const pixels = reinterpret_cast<const uint8_t*>(canvas.pixels.data());
    const auto width = static_cast<uint32_t>(canvas.width);
    const auto height = static_cast<uint32_t>(canvas.height);
    const bool jpg = path.extension() == ".jpg" || path.extension() == ".JPG";
    if (jpg ? platform::image::save_jpg(path.string(), width, height, pixels, width * 4)
            : platform::image::save_png(path.string(), width, height, pixels, width * 4))
        return true;
    std::fprintf(stderr, "make_demo_data: cannot write %s\n", path.string().c_str());
    return false;
}

// A framed page with its set's name and number, and ruled lines standing for the text.
Canvas viewer_book_page(const ViewerPageSet& set, int page)
{
    Canvas canvas(viewer_page_width, viewer_page_height);
    fill_box(canvas, 0, 0, viewer_page_width - 1, viewer_page_height - 1, set.paper);
    draw_frame(canvas, 24, 48, viewer_page_width - 25, viewer_page_height - 25, rgb(230, 230, 210));
    draw_label(canvas, std::string(set.title) + " PAGE " + std::to_string(page), viewer_page_width / 2, 120, 6,
        rgb(250, 240, 200));
    // Each page rules a different number of lines, so two pages never look alike.
    for (int line = 0; line < 8 + page; ++line) {
        const int y = 200 + line * 40;
        if (y > viewer_page_height - 60)
            break;
        fill_box(canvas, 96, y, viewer_page_width - 97 - (line * 53 + page * 97) % 300, y + 6, rgb(200, 200, 180));
    }
    return canvas;
}

// Stars on black with a few bright clusters.
Canvas galaxy_map()
{
    Canvas canvas(galaxy_size, galaxy_size);
    std::mt19937 random(2048);
    std::uniform_int_distribution<int> place(0, galaxy_size - 1);
    std::uniform_int_distribution<int> shade(90, 255);
    for (int star = 0; star < 6000; ++star) {
        const int level = shade(random);
        canvas.set(place(random), place(random), rgb(level, level, std::min(255, level + 30)));
    }
    // A cluster's glow and its label below it stay inside the picture, clear of the title.
    std::uniform_int_distribution<int> across(galaxy_cluster_margin, galaxy_size - galaxy_cluster_margin);
    std::uniform_int_distribution<int> down(galaxy_title_bottom + galaxy_cluster_margin, galaxy_size - galaxy_cluster_margin);
    for (int cluster = 0; cluster < 12; ++cluster) {
        const int cx = across(random);
        const int cy = down(random);
        for (int y = -40; y <= 40; ++y) {
            for (int x = -40; x <= 40; ++x) {
                const double glow = 1.0 - std::hypot(x, y) / 40.0;
                if (glow > 0.0)
                    canvas.set(cx + x, cy + y, rgb(static_cast<int>(glow * 200), static_cast<int>(glow * 160),
                                                   static_cast<int>(glow * 255)));
            }
        }
        draw_label(canvas, "SECTOR " + std::to_string(cluster + 1), cx, cy + 56, 3, rgb(220, 220, 120));
    }
    draw_label(canvas, "GALAXY", galaxy_size / 2, galaxy_title_bottom - 40, 10, rgb(240, 240, 255));
    return canvas;
}

}  // namespace

bool write_picture_pages(const DemoDataDirs& dirs)
{
    const fs::path folder = dirs.out / "data" / "textures";
    std::error_code error;
    fs::create_directories(folder, error);
    bool ok = true;
    for (const ViewerPageSet& set : viewer_page_sets) {
        for (int page = 1; page <= set.pages; ++page) {
            char name[64];
            std::snprintf(name, sizeof name, "%s%.2i%s", set.prefix, page, set.suffix);
            ok = save_viewer_page(viewer_book_page(set, page), folder / name) && ok;
        }
    }
    for (int page = 1; page <= key_card_page_count; ++page) {
        char name[64];
        std::snprintf(name, sizeof name, "game_keys_%.2i.png", page);
        ok = save_viewer_page(key_card_page(page), folder / name) && ok;
    }
    return save_viewer_page(galaxy_map(), folder / "GAME_GALAXY_MAP.JPG") && ok;
}

#include "tools/make_demo_data/title_band.h"

#include <string>

namespace {

// The band's letters end a few pixels above y 36, where the pages' own drawing begins.
constexpr int band_bottom = 32;
constexpr int band_name_scale = 3;
constexpr int band_page_scale = 2;
constexpr int band_gap = 18;

int band_label_width(const char* text, int scale)
{
    return static_cast<int>(std::string(text).size()) * glyph_advance * scale - scale;
}

// draw_label centres on a point; the band places labels by their left edge and bottom row.
void draw_band_label(Canvas& canvas, const char* text, int left, int scale, uint32_t argb)
{
    draw_label(canvas, text, left + band_label_width(text, scale) / 2, band_bottom + 1 - 7 * scale + 7 * scale / 2,
        scale, argb);
}

}  // namespace

void draw_title_band(Canvas& canvas, int left, const char* name, uint32_t name_colour, const char* page,
    uint32_t page_colour)
{
    draw_band_label(canvas, name, left, band_name_scale, name_colour);
    if (page != nullptr)
        draw_band_label(
            canvas, page, left + band_label_width(name, band_name_scale) + band_gap, band_page_scale, page_colour);
}

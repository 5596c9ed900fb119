// Text in an installed face on a canvas, for the demo pictures that must be read (the key card):
// the game's own font service rasterises it, and the coverage is blended over the canvas.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/font/font.h"
#include "tools/make_demo_data/canvas.h"

// A face by the name the game would ask for, `pixels` high (the em); null when none is installed.
std::unique_ptr<platform::font::Font> open_canvas_font(const char* face, int pixels, bool bold);

// Width of the text in pixels.
int canvas_text_width(const platform::font::Font& font, const std::string& text);

// The text with its cell's top-left corner at (x, top), blended over what lies there.
void draw_canvas_text(Canvas& canvas, const platform::font::Font& font, const std::string& text, int x, int top,
    uint32_t argb);

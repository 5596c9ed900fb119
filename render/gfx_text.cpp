// The renderer's font table and text calls.
#include <cctype>
#include <string>

#include "render/gfx_d3d.h"

namespace gpu = platform::gpu;

// The caller owns the result. Without a device the font is returned with neither device call made.
std::unique_ptr<ScreenFont> GfxD3D::makeFont(const char* face, uint32_t pointSize, uint32_t flags,
    const platform::font::LogicalFont* logical) const
{
    auto font = std::make_unique<ScreenFont>(face, pointSize, flags, logical);
    // A font whose atlas could not be made stays in the table, drawing nothing.
    if (device != nullptr) {
        font->initDeviceObjects(device);
        font->restoreDeviceObjects();
    }
    return font;
}

// Ids come from a counter that deleteFont does not wind back, so the id of a deleted font does not
// lead to a newer one.
int GfxD3D::addFont(const char* face, uint32_t pointSize, uint32_t flags, const platform::font::LogicalFont* logical)
{
    const int id = nextFontId++;
    fonts[id] = makeFont(face, pointSize, flags, logical);
    return id;
}

// Takes an id without putting a font in the table; screenFont fills the gap on first use.
void GfxD3D::reserveDefaultFont()
{
    defaultFont = nextFontId++;
}

// The default font is made when it is first drawn with or measured: its atlas is a noticeable part
// of the start-up, and the first screens draw with fonts of their own.
ScreenFont* GfxD3D::screenFont(int font)
{
    auto found = fonts.find(font);
    // Just the reserved id is made on demand. Without a device nothing is stored, so a later call
    // tries again. The returned pointer belongs to the table and is valid until the font is
    // deleted.
    if (found == fonts.end() && font == defaultFont && device != nullptr)
        found = fonts.emplace(font, makeFont("Arial", 12, 1, nullptr)).first;
    return found == fonts.end() ? nullptr : found->second.get();
}

int GfxD3D::createFontSized(const char* face, int height, uint32_t flags)
{
    return addFont(face, static_cast<uint32_t>(height), flags, nullptr);
}

int GfxD3D::createFont(const char* face, const platform::font::LogicalFont* logical)
{
    return addFont(face, 20, 0, logical);
}

void GfxD3D::deleteFont(int font)
{
    const auto found = fonts.find(font);
    if (found == fonts.end())
        return;
    // The selection moves away before the entry goes. If the default font itself is deleted, its
    // id stays selected and screenFont makes it anew.
    if (currentFont == font)
        currentFont = defaultFont;
    fonts.erase(found);
}

void GfxD3D::selectFont(int font)
{
    // A default font that has not been made yet is also absent from the table, but the fallback
    // gives the same id.
    currentFont = fonts.count(font) != 0 ? font : defaultFont;
}

ScreenFont* GfxD3D::currentScreenFont()
{
    return currentFont < 0 ? nullptr : screenFont(currentFont);
}

// The point (x, y) is an anchor that the alignments place on the text box. For text 100 wide at x
// = 300, hAlign 1 starts it at 200, 2 at 250 and other values at 300; vAlign does the same for the
// height.
void GfxD3D::drawText(const char* text, int x, int y, uint32_t colour, int hAlign, int vAlign,
    const GfxClipRect* clip, uint32_t backColour)
{
    // A negative id means no font is selected. Drawing then selects the default for good, whereas
    // textWidth and textHeight leave it so and return 0.
    if (currentFont < 0)
        currentFont = defaultFont;
    ScreenFont* const font = currentScreenFont();
    int32_t extent[2] = {};
    if (font == nullptr || gpu::failed(font->getTextExtent(text, extent, -1)) || extent[0] == 0 || extent[1] == 0)
        return;
    if (hAlign == 1)
        x -= extent[0];
    else if (hAlign == 2)
        x -= extent[0] / 2;
    if (vAlign == 1)
        y -= extent[1];
    else if (vAlign == 2)
        y -= extent[1] / 2;
    // The value 0xff000000 stands for no background box.
    if (backColour != 0xff000000)
        fillRect(x, y, x + extent[0], y + extent[1], backColour);
    // A scene is opened here if none is open, and just that one is closed below; a caller's scene
    // stays open.
    const bool openScene = sceneLevel == 0;
    if (openScene)
        beginScene();
    float clipRect[4];
    if (clip != nullptr) {
        clipRect[0] = static_cast<float>(clip->left);
        clipRect[1] = static_cast<float>(clip->top);
        clipRect[2] = static_cast<float>(clip->right);
        clipRect[3] = static_cast<float>(clip->bottom);
    }
    const gpu::Result result = font->drawText(static_cast<float>(x), static_cast<float>(y), colour, text, 0,
        clip != nullptr ? clipRect : nullptr);
    if (openScene)
        endScene();
    if (gpu::failed(result))
        setLastError(result);
}

int GfxD3D::textWidth(const char* text, int length)
{
    const ScreenFont* const font = currentScreenFont();
    int32_t extent[2] = {};
    if (font == nullptr || gpu::failed(font->getTextExtent(text, extent, length)))
        return 0;
    return extent[0];
}

int GfxD3D::textHeight(const char* text, int length)
{
    const ScreenFont* const font = currentScreenFont();
    int32_t extent[2] = {};
    if (font == nullptr || gpu::failed(font->getTextExtent(text, extent, length)))
        return 0;
    // The extra pixel separates stacked lines: text 14 high moves drawTextWrapped down by 15.
    return extent[1] + 1;
}

void GfxD3D::flushText()
{
    for (const auto& [id, font] : fonts)
        font->flush();
}

// Fills each line word by word and draws it when the next word no longer fits. Words are not
// split. Returns the height used, counted from top.
int Gfx::drawTextWrapped(const char* text, int left, int top, int right, int bottom, uint32_t colour, int hAlign,
    int vAlign, const GfxClipRect* clip, uint32_t backColour)
{
    // isspace is undefined for negative values, which a plain char can hold, hence the cast.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    int y = top;
    std::string line;
    const char* p = text != nullptr ? text : "";
    while (*p != 0 && space(*p))
        ++p;
    while (*p != 0) {
        const char* const start = p;
        while (*p != 0 && !space(*p))
            ++p;
        const size_t kept = line.size();
        line.append(start, p);
        // The word was added in order to measure the whole line. If that is too wide, the line is
        // cut back to its former length and drawn, and the word begins the next one.
        if (textWidth(line.c_str(), -1) > right - left) {
            line.resize(kept);
            drawText(line.c_str(), left, y, colour, hAlign, vAlign, nullptr, backColour);
            y += textHeight(line.c_str(), -1);
            line.assign(start, p);
        }
        size_t skipped = 0;
        for (; *p != 0 && space(*p); ++p)
            ++skipped;
        // Line breaks and tabs become spaces too, one for one, so a newline in the text does not
        // force a new line.
        line.append(skipped, ' ');
    }
    drawText(line.c_str(), left, y, colour, hAlign, vAlign, nullptr, backColour);
    y += textHeight(line.c_str(), -1);
    return y - top;
}

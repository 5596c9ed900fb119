// Rasterising text for the renderer's glyph atlases: faces are looked up by name through
// fontconfig (so the Windows face names the game asks for land on installed metric-compatible
// fonts) and drawn with FreeType's anti-aliasing. Characters are single bytes of Windows code
// page 1252; sizes follow the Windows convention of a signed height.
#pragma once

#include <cstdint>
#include <memory>

namespace platform::font {

inline constexpr int32_t weight_normal = 400;
inline constexpr int32_t weight_bold = 700;

// A logical font description in the shape the game stores them (fields it does not use stay 0).
struct LogicalFont {
    // Above 0: the cell height (ascent + descent) in pixels; below 0: minus the em height; 0: a
    // default size.
    int32_t height = 0;
    // Average character width in pixels; 0 keeps the face's own proportions.
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;  // 0 means normal
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char faceName[32] = {};
};

struct Extent {
    int32_t cx = 0;
    int32_t cy = 0;
};

class Font {
public:
    // Null when no face can be found or opened. A trailing " Bold" or " Italic" in the face name
    // asks for that style as the weight and italic fields do.
    static std::unique_ptr<Font> open(const LogicalFont& request);
    // Starts loading fontconfig's configuration and font list on a thread of its own, for the
    // first open to find ready: it takes several milliseconds that start-up can spend elsewhere.
    static void prefetch_config();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The cell of one character: its advance width and the font's cell height.
    Extent measure(uint8_t c) const;
    // Draws the character with its cell's top-left corner at (x, y) into an 8-bit coverage image
    // (0 background, 255 full ink), keeping inside both the cell and the image.
    void draw(uint8_t c, int x, int y, uint8_t* pixels, int width, int height, int pitch) const;
    int32_t ascent() const { return ascent_; }
    int32_t cellHeight() const { return ascent_ + descent_; }
    // The file the face came from.
    const char* file() const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    bool loadGlyph(uint8_t c, bool render) const;

    std::unique_ptr<Impl> impl_;
    int32_t ascent_ = 0;
    int32_t descent_ = 0;
};

}  // namespace platform::font

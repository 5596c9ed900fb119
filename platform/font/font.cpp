#include "platform/font/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <string>

#include "platform/window/text_encoding.h"

namespace platform::font {

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string file;
    bool emboldenGlyphs = false;
    bool slantGlyphs = false;

    ~Impl()
    {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

namespace {

// The cell height of a font asked for with height 0.
constexpr int32_t default_cell_height = 16;

struct FaceRequest {
    std::string family;
    bool bold = false;
    bool italic = false;
};

bool strip_suffix(std::string& name, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    if (name.size() <= length || name.compare(name.size() - length, length, suffix) != 0)
        return false;
    name.erase(name.size() - length);
    return true;
}

FaceRequest parse_request(const LogicalFont& request)
{
    FaceRequest face;
    face.family.assign(request.faceName, strnlen(request.faceName, sizeof request.faceName));
    face.bold = request.weight >= 600;
    face.italic = request.italic != 0;
    for (;;) {
        if (strip_suffix(face.family, " Bold"))
            face.bold = true;
        else if (strip_suffix(face.family, " Italic"))
            face.italic = true;
        else
            break;
    }
    if (face.family.empty())
        face.family = "sans-serif";
    return face;
}

// Loading fontconfig's configuration and font list takes a tenth of a second, so it is done
// once and kept until the program ends.
class FontConfig {
public:
    FontConfig() : config_(FcInitLoadConfigAndFonts()) {}
    ~FontConfig()
    {
        if (config_ != nullptr)
            FcConfigDestroy(config_);
    }
    FontConfig(const FontConfig&) = delete;
    FontConfig& operator=(const FontConfig&) = delete;
    FcConfig* get() const { return config_; }

private:
    FcConfig* config_;
};

const FontConfig& shared_font_config()
{
    static const FontConfig shared;
    return shared;
}

// The loading prefetch_config started; kept so that the program's end waits for it.
std::future<void> font_config_loading;

// The best installed file for the request; fontconfig falls back to its default face itself.
bool find_font_file(const FaceRequest& request, std::string& file, int& index)
{
    FcConfig* config = shared_font_config().get();
    if (config == nullptr)
        return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    bool found = false;
    if (match != nullptr) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            file = reinterpret_cast<const char*>(path);
            found = true;
        }
        index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// Windows measures a cell by the face's Windows ascent and descent.
void cell_metrics(FT_Face face, int32_t& ascent, int32_t& descent)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    } else {
        ascent = face->ascender;
        descent = -face->descender;
    }
    if (ascent + descent <= 0) {
        ascent = face->units_per_EM;
        descent = 0;
    }
}

}  // namespace

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl))
{
}

Font::~Font() = default;

void Font::prefetch_config()
{
    if (!font_config_loading.valid())
        font_config_loading = std::async(std::launch::async, [] { shared_font_config(); });
}

std::unique_ptr<Font> Font::open(const LogicalFont& request)
{
    const FaceRequest face = parse_request(request);
    auto impl = std::make_unique<Impl>();
    int index = 0;
    if (!find_font_file(face, impl->file, index) || FT_Init_FreeType(&impl->library) != 0)
        return nullptr;
    if (FT_New_Face(impl->library, impl->file.c_str(), index, &impl->face) != 0 || !FT_IS_SCALABLE(impl->face))
        return nullptr;
    FT_Face ft = impl->face;
    FT_Select_Charmap(ft, FT_ENCODING_UNICODE);
    impl->emboldenGlyphs = face.bold && (ft->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    impl->slantGlyphs = face.italic && (ft->style_flags & FT_STYLE_FLAG_ITALIC) == 0;

    int32_t unitAscent = 0;
    int32_t unitDescent = 0;
    cell_metrics(ft, unitAscent, unitDescent);
    const double units = ft->units_per_EM;
    const double em = request.height < 0
        ? -static_cast<double>(request.height)
        : (request.height > 0 ? request.height : default_cell_height) * units / (unitAscent + unitDescent);
    const auto cell = static_cast<int32_t>(std::lround(em * (unitAscent + unitDescent) / units));
    double emWidth = em;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    if (request.width > 0 && os2 != nullptr && os2->xAvgCharWidth > 0)
        emWidth = request.width * units / os2->xAvgCharWidth;
    if (FT_Set_Char_Size(ft, std::lround(emWidth * 64.0), std::lround(em * 64.0), 72, 72) != 0)
        return nullptr;

    std::unique_ptr<Font> font(new Font(std::move(impl)));
    font->ascent_ = static_cast<int32_t>(std::lround(unitAscent * em / units));
    font->descent_ = cell - font->ascent_;
    return font;
}

const char* Font::file() const
{
    return impl_->file.c_str();
}

bool Font::loadGlyph(uint8_t c, bool render) const
{
    FT_Face face = impl_->face;
    const FT_UInt glyph = FT_Get_Char_Index(face, unicode_from_windows_1252(c));
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
        return false;
    if (impl_->emboldenGlyphs)
        FT_GlyphSlot_Embolden(face->glyph);
    if (impl_->slantGlyphs)
        FT_GlyphSlot_Oblique(face->glyph);
    return !render || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

Extent Font::measure(uint8_t c) const
{
    Extent extent;
    extent.cy = cellHeight();
    if (loadGlyph(c, false))
        extent.cx = static_cast<int32_t>((impl_->face->glyph->advance.x + 32) >> 6);
    return extent;
}

void Font::draw(uint8_t c, int x, int y, uint8_t* pixels, int width, int height, int pitch) const
{
    if (!loadGlyph(c, true))
        return;
    const FT_GlyphSlot slot = impl_->face->glyph;
    const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bitmap = slot->bitmap;
    const int left = x + slot->bitmap_left;
    const int top = y + ascent_ - slot->bitmap_top;
    const int clipLeft = std::max(x, 0);
    const int clipTop = std::max(y, 0);
    const int clipRight = std::min(x + advance, width);
    const int clipBottom = std::min(y + cellHeight(), height);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int py = top + static_cast<int>(row);
        if (py < clipTop || py >= clipBottom)
            continue;
        const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        uint8_t* target = pixels + static_cast<ptrdiff_t>(py) * pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const int px = left + static_cast<int>(column);
            if (px >= clipLeft && px < clipRight)
                target[px] = std::max(target[px], source[column]);
        }
    }
}

}  // namespace platform::font

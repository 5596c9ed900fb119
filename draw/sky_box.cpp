/*
 * Draws a cube of six pictures centred on the camera and reads the face colours of skies from
 * text. build lays out the corners, loadFaces gives the faces their textures, and setOrientation
 * supplies the rotation that render draws with. render saves the renderer's matrices and states,
 * draws the cells through the sky program or the fixed-function stages, and puts what it saved
 * back. The parser works apart from the box: parse fills a map by sky name, which lookup reads.
 */
#include "draw/sky_box.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"
#include "render/shader_program.h"

namespace gpu = platform::gpu;

dvSkyBox* skybox = nullptr;
SkyboxParser skybox_parser;
ShaderProgram* (*sky_program_hook)() = nullptr;

namespace {

// The face pictures' suffixes and corners (signs of the half size), in drawing order.
constexpr const char* sky_face_suffixes[sky_face_count] = {"_BK", "_FR", "_LF", "_RT", "_DN", "_UP"};
constexpr int sky_face_corners[sky_face_count][4][3] = {
    {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}},
    {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}},
    {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}},
    {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}},
    {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
    {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}},
};
// Texture coordinates stay just inside the picture so that clamping never shows its border.
constexpr float sky_uv_low = 0.00001f;
constexpr float sky_uv_high = 0.99999f;
// Matched by index with the corners of a face: the first takes the picture's top left, then top
// right, bottom right and bottom left.
constexpr float sky_corner_uv[4][2] = {
    {sky_uv_low, sky_uv_low}, {sky_uv_high, sky_uv_low}, {sky_uv_high, sky_uv_high}, {sky_uv_low, sky_uv_high}};
constexpr uint16_t sky_quad_indices[6] = {0, 1, 2, 0, 2, 3};

ShaderProgram* sky_program()
{
    return sky_program_hook != nullptr ? sky_program_hook() : nullptr;
}

// Clamping while the box is drawn keeps linear filtering from mixing in texels of the opposite
// edge, which would show as seams along the cube's edges. Afterwards the mode is set to wrap, not
// to whatever it was before.
void sky_face_sampler(bool drawing)
{
    const uint32_t address = drawing ? gpu::taddress_clamp : gpu::taddress_wrap;
    renderer->setSamplerState(0, gpu::samp_addressu, address);
    renderer->setSamplerState(0, gpu::samp_addressv, address);
}

void draw_sky_face(const SkyBoxCell& cell)
{
    renderer->setTexture(cell.texture, 0);
    sky_face_sampler(true);
    renderer->setSamplerState(0, gpu::samp_magfilter, gpu::texf_linear);
    renderer->setSamplerState(0, gpu::samp_minfilter, gpu::texf_linear);
    renderer->setSamplerState(0, gpu::samp_mipfilter, gpu::texf_none);
    renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_selectarg1);
    renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_disable);
    renderer->setTextureStageState(0, gpu::tss_colorarg1, gpu::ta_texture);
    renderer->drawIndexedUserPrimitives(cell.corners, GFXVERTEX1, 4, sky_quad_indices, 2, gpu::pt_trianglelist, false);
}

// The text from `at` to the next line end; `at` moves past the line end and every blank line.
std::string_view sky_next_line(const char* text, size_t length, size_t& at)
{
    const size_t start = at;
    while (at < length && text[at] != '\n' && text[at] != '\r')
        ++at;
    const std::string_view line(text + start, at - start);
    while (at < length && (text[at] == '\n' || text[at] == '\r'))
        ++at;
    return line;
}

std::string sky_first_word(std::string_view line)
{
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    const size_t end = line.find_first_of(" \t", start);
    return std::string(line.substr(start, end == std::string_view::npos ? end : end - start));
}

// Three decimal values, each clamped to 0..255 so that none spills into the next byte; values
// the line lacks are 0.
uint32_t sky_colour(std::string_view line)
{
    const std::string copy(line);
    const char* at = copy.c_str();
    uint32_t colour = 0;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        const long value = std::strtol(at, &end, 10);
        // A line of 300 -5 16 gives 255, 0 and 16, so 0xFF0010. When strtol finds no number it
        // leaves end at its starting point, and the value counts as 0: a line of 10 20 gives
        // 0x0A1400.
        colour = colour << 8 | static_cast<uint32_t>(end == at ? 0 : std::clamp(value, 0L, 255L));
        at = end;
    }
    return colour;
}

}  // namespace

dvSkyBox::dvSkyBox(float halfSize_, uint32_t colour_)
{
    ShaderMgr::instance()->setSkyBox(this);
    colour = colour_;
    build(halfSize_, colour_);
}

dvSkyBox::~dvSkyBox()
{
    for (SkyBoxCell& cell : faces) {
        if (cell.texture >= 0 && renderer != nullptr)
            renderer->releaseTexture(cell.texture);
        cell.texture = -1;
    }
    // The manager's pointer is cleared without asking which box it holds, so an old box has to be
    // deleted before the next one is constructed.
    ShaderMgr::instance()->setSkyBox(nullptr);
}

void dvSkyBox::build(float halfSize_, uint32_t colour_)
{
    // The vertices get full alpha, so 0x1F1F1F becomes 0xFF1F1F1F, while the member keeps the
    // colour as given.
    const uint32_t opaque = colour_ | 0xFF000000u;
    for (int face = 0; face < sky_face_count; ++face) {
        for (int corner = 0; corner < 4; ++corner) {
            const int* const sign = sky_face_corners[face][corner];
            faces[face].corners[corner] = {sign[0] * halfSize_, sign[1] * halfSize_, sign[2] * halfSize_, opaque,
                sky_corner_uv[corner][0], sky_corner_uv[corner][1]};
        }
    }
    halfSize = halfSize_;
    colour = colour_;
}

void dvSkyBox::setOrientation(const dvMatrix& m)
{
    orientation = m;
    orientation.clearTranslation();
}

void dvSkyBox::render()
{
    renderer->pushWorld();
    renderer->pushView();
    // With the view set to identity the camera sits at the origin, so the box turns with the
    // orientation but no face comes nearer as the camera travels.
    renderer->identityView();
    renderer->setWorldMatrix(orientation);
    renderer->pushState(RS_FILLMODE, gpu::fill_solid);
    // The depth test passes everywhere, so the box paints over what is already in the picture; the
    // scene has to be drawn after it.
    renderer->pushState(RS_ZFUNC, gpu::cmp_always);
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->pushState(RS_ALPHABLENDENABLE, 0);
    renderer->pushState(RS_LIGHTING, 0);
    sky_face_sampler(true);
    renderer->setTextureStageState(0, gpu::tss_colorarg1, gpu::ta_texture);
    renderer->setTextureStageState(0, gpu::tss_colorarg2, gpu::ta_diffuse);
    renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_selectarg1);
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_disable);
    renderer->applyRenderStates();
    ShaderProgram* const program = sky_program();
    if (program != nullptr) {
        program->setTechnique("Skybox");
        program->apply(0);
    }
    for (const SkyBoxCell& cell : faces)
        draw_sky_face(cell);
    if (program != nullptr)
        program->end();
    renderer->popState(RS_LIGHTING);
    renderer->popState(RS_ALPHABLENDENABLE);
    renderer->popState(RS_CULLMODE);
    renderer->popState(RS_ZFUNC);
    renderer->popState(RS_FILLMODE);
    sky_face_sampler(false);
    renderer->popWorld();
    renderer->popView();
}

bool dvSkyBox::loadFaces(const char* name, const char* extension, uint32_t flags)
{
    if (renderer != nullptr && renderer->isDirect3D()) {
        for (int face = 0; face < sky_face_count; ++face) {
            const std::string file = std::string(name) + sky_face_suffixes[face] + extension;
            faces[face].texture = renderer->loadTexture(file.c_str(), 0, flags, 0, 0);
        }
    }
    build(halfSize, colour);
    return true;
}

uint32_t dvSkyBox::faceColour(int face) const
{
    return face >= 0 && face < sky_face_count ? faceColours[face] : 0;
}

void SkyboxParser::parse(const char* text, size_t length)
{
    size_t at = 0;
    while (at < length) {
        // sky_next_line moves the position on, so the face loop starts at the line after the name.
        // A text that ends early leaves the name with fewer than six colours.
        std::vector<uint32_t>& colours = entries[sky_first_word(sky_next_line(text, length, at))];
        for (int face = 0; face < sky_face_count && at < length; ++face)
            colours.push_back(sky_colour(sky_next_line(text, length, at)));
    }
}

uint32_t SkyboxParser::lookup(std::string_view name, int face) const
{
    const auto entry = entries.find(name);
    // Only the first six colours of a name can be reached, so when a full entry is repeated the
    // first one wins. A face past the end of a shorter list gets the default.
    if (entry == entries.end() || face < 0 || face >= sky_face_count || face >= static_cast<int>(entry->second.size()))
        return sky_default_colour;
    return entry->second[static_cast<size_t>(face)];
}

void sky_box_release()
{
    // The destructor hands the face textures back through the renderer, so call this while the
    // renderer still exists.
    delete skybox;
    skybox = nullptr;
}

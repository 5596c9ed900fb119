// The sky box: a textured cube around the camera, one picture per face named after the region's
// sky, and six face colours that the model lighting takes as environment light; and the parser
// of "skybox.ini", which gives those colours by sky name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/dv_math.h"
#include "render/shader_mgr.h"

inline constexpr int sky_face_count = 6;
// Colour of every face of a sky that skybox.ini does not name.
inline constexpr uint32_t sky_default_colour = 0x1F1F1F;

// The renderer's GFXVERTEX1 layout.
struct SkyBoxVertex {
    float x;
    float y;
    float z;
    uint32_t colour;
    float u;
    float v;
};

// Every face is one cell: a quad and its picture (-1 none).
struct SkyBoxCell {
    SkyBoxVertex corners[4]{};
    int texture = -1;
};

class dvSkyBox : public ShaderSkyBox
{
public:
    // Registers with the shader manager for as long as it lives.
    dvSkyBox(float halfSize, uint32_t colour);
    dvSkyBox(const dvSkyBox&) = delete;
    dvSkyBox& operator=(const dvSkyBox&) = delete;
    virtual ~dvSkyBox();

    // The cube's corners, texture coordinates and colour (alpha forced opaque).
    virtual void build(float halfSize, uint32_t colour);
    // The view rotation the box is drawn with; the translation is dropped.
    virtual void setOrientation(const dvMatrix& m);
    // Draws the six faces in the renderer's current view, without depth.
    virtual void render();
    // Loads name + "_BK" .. "_UP" + extension into the faces; a picture that does not load
    // leaves its face untextured. Always true.
    virtual bool loadFaces(const char* name, const char* extension, uint32_t flags);

    uint32_t faceColour(int face) const override;

    SkyBoxCell faces[sky_face_count];
    float halfSize = -1.0f;
    uint32_t colour = 0;
    dvMatrix orientation;
    // 0x00RRGGBB of each face, from skybox.ini.
    uint32_t faceColours[sky_face_count]{};
};

// The sky box of the region the frame shows, or null.
extern dvSkyBox* skybox;

// The effects manager's sky program, handed down from the engine floor at start-up. Without it
// (or while it answers null) the faces are drawn by the fixed-function stages alone.
extern ShaderProgram* (*sky_program_hook)();

class SkyboxParser
{
public:
    virtual ~SkyboxParser() = default;

    // Adds the entries of a skybox.ini text: a name line, then six "r g b" lines (each value
    // clamped to 0..255); blank lines between lines are skipped.
    void parse(const char* text, size_t length);
    // The colour of face 0..5 of the sky; the default colour for an unknown sky or face.
    uint32_t lookup(std::string_view name, int face) const;
    bool hasEntries() const { return !entries.empty(); }

private:
    // A name given twice collects a second six colours after the first.
    std::map<std::string, std::vector<uint32_t>, std::less<>> entries;
};

extern SkyboxParser skybox_parser;

// Deletes the sky box at shutdown.
void sky_box_release();

#include "scene/sky_box.h"

#include <cstring>
#include <string>
#include <strings.h>

#include "core/file_layer.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "draw/frame_conversions.h"
#include "draw/g2d_shapes.h"
#include "draw/sky_box.h"
#include "render/gfx.h"
#include "render/host_services.h"

region* skybox_region = nullptr;

namespace {

// The second name of the region the sky box was made for, kept as a copy: the region table may
// be rebuilt under skybox_region.
std::string skybox_identity;

constexpr float sky_half_size = 2000.0f;
constexpr uint32_t sky_vertex_colour = 0xFFFFFF;
// Plain file textures: the pictures are drawn as textures, so they must not be loaded as
// surfaces.
constexpr uint32_t sky_face_flags = 0;
constexpr int sky_view_index = 3;

// The region's second name decides its sky; its third is the path of the sky's pictures.
const char* sky_identity(const region& r)
{
    return r.prefix_name != nullptr ? r.prefix_name : "";
}

const char* sky_path(const region& r)
{
    return r.location_name != nullptr ? r.location_name : "";
}

void load_skybox_ini()
{
    VfsFile file("skybox.ini");
    const auto text = file.readAll();
    if (text.has_value() && !text->empty())
        skybox_parser.parse(reinterpret_cast<const char*>(text->data()), text->size());
}

void build_skybox(const region& r)
{
    skybox = new dvSkyBox(sky_half_size, sky_vertex_colour);
    skybox_identity = sky_identity(r);
    skybox->loadFaces(sky_path(r), ".png", sky_face_flags);
    if (!skybox_parser.hasEntries())
        load_skybox_ini();
    const std::string_view base = sky_base_name(sky_path(r));
    for (int face = 0; face < sky_face_count; ++face)
        skybox->faceColours[face] = skybox_parser.lookup(base, face);
}

void keep_skybox_for(region* r)
{
    if (skybox == nullptr)
        skybox_region = nullptr;
    else if (skybox_region != nullptr && r != nullptr && strcasecmp(sky_identity(*r), skybox_identity.c_str()) != 0) {
        delete skybox;
        skybox = nullptr;
    }
    skybox_region = r;
}

void set_sky_view()
{
    static GfxView sky_view;
    sky_view.x = 0;
    sky_view.y = 0;
    sky_view.width = screen_width;
    sky_view.height = screen_height;
    sky_view.ortho = 0;
    sky_view.fov = view_fov;
    sky_view.nearClip = 1.0f;
    sky_view.farClip = 10000.0f;
    renderer->setViewParams(sky_view_index, sky_view);
    renderer->selectView(sky_view_index);
}

}  // namespace

std::string_view sky_base_name(const char* path)
{
    const char* const slash = std::strrchr(path, '\\');
    return slash != nullptr ? slash + 1 : path;
}

void draw_skybox(const frame3d& camera, region* r)
{
    keep_skybox_for(r);
    if (skybox == nullptr && r != nullptr)
        build_skybox(*r);
    if (skybox == nullptr)
        return;
    dvMatrix orientation;
    frame3d_to_view_matrix(orientation, camera);
    orientation.clearTranslation();
    set_sky_view();
    const dvMatrix identity;
    renderer->setViewMatrix(identity);
    renderer->setWorldMatrix(identity);
    skybox->setOrientation(orientation);
    renderer->setState(RS_ZENABLE, 0);
    renderer->setState(RS_ZWRITEENABLE, 0);
    skybox->render();
    if (screen_flash_ms > 0)
        draw_screen_flash();
}

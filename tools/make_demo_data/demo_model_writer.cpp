#include "tools/make_demo_data/demo_model_writer.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/data_writers/file_image.h"
#include "tools/data_writers/model_writer.h"
#include "tools/data_writers/region_scene.h"
#include "tools/make_demo_data/canvas.h"

namespace {

namespace fs = std::filesystem;

ModelMaterialSource textured(const char* texture)
{
    ModelMaterialSource material;
    material.textures[0] = texture;
    return material;
}

ModelNodeSource box_node(const std::string& mesh, const ModelFloat3& min, const ModelFloat3& max,
    const ModelMaterialSource& material, const ModelFloat3& at = {0, 0, 0})
{
    ModelNodeSource node;
    node.mesh = model_box_mesh(mesh, min, max, material);
    node.rows[3] = at;
    return node;
}

// A box whose front (+z) face is narrowed to `front_width` and `front_height` of its back's width
// and height about the box's middle: noses, canopies and swept wings.
ModelNodeSource tapered_node(const std::string& mesh, const ModelFloat3& min, const ModelFloat3& max,
    float front_width, float front_height, const ModelMaterialSource& material, const ModelFloat3& at = {0, 0, 0})
{
    ModelNodeSource node = box_node(mesh, min, max, material, at);
    const float middle_x = (min[0] + max[0]) / 2;
    const float middle_y = (min[1] + max[1]) / 2;
    // Corner i has z from bit 2, as the box lays them out.
    for (size_t i = 4; i < 8; ++i) {
        ModelFloat3& corner = node.mesh.positions[i];
        corner[0] = middle_x + (corner[0] - middle_x) * front_width;
        corner[1] = middle_y + (corner[1] - middle_y) * front_height;
    }
    return node;
}

ModelTagSource tag(const char* text, std::initializer_list<ModelFloat3> points)
{
    ModelTagSource out{text, 0, {}};
    for (const ModelFloat3& p : points)
        out.points.push_back(model_tag_point(p));
    return out;
}

// A plain ship: the hull with a gun mount (a hidden marker node) and a bridge with the cockpit
// and a screen picture on its back, behind the eye: the own craft's pictures still show in the
// cockpit view; the contrail leaves from the stern. The fixed guns converge on the eye's line at
// the target's range, so the eye sits just clear of the nose, half a unit above the centre line:
// from a bridge-top eye the rounds would pass over a craft of this size dead ahead.
ModelFileSource demo_ship()
{
    ModelFileSource file;
    file.root = box_node("hull", {-2, -1, -5}, {2, 1, 5}, textured("DEMOSHIP.bmp"));
    file.root.tags.push_back(tag("/CONTRAIL", {{0, 0, -5}, {0, 0, -6}}));
    ModelNodeSource gun = box_node("gun", {-0.2f, -0.2f, 0}, {0.2f, 0.2f, 1.5f}, ModelMaterialSource{}, {1.5f, 0, 4});
    gun.tags.push_back(tag("/GUN:1,LASER", {{0, 0, 1.5f}, {0, 0, 2.5f}}));
    gun.tags.push_back(tag("IG", {}));
    ModelNodeSource bridge = box_node("bridge", {-1, 0, -1}, {1, 0.8f, 1}, textured("DEMOSHIP.bmp"), {0, 1, 2});
    bridge.tags.push_back(tag("/COCKPIT", {{0, -0.5f, 3.5f}}));
    bridge.tags.push_back(tag("ANIMATE-SCREEN",
        {{-0.5f, 0.1f, -1.05f}, {0.5f, 0.1f, -1.05f}, {0.5f, 0.7f, -1.05f}, {-0.5f, 0.7f, -1.05f}}));
    file.root.children = {gun, bridge};
    return file;
}

// The craft kinds' own paints: the plating's pattern in each kind's colour.
struct Paint {
    const char* texture;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
constexpr Paint carrier_blue{"CARRIER.bmp", 70, 110, 190};
constexpr Paint bomber_olive{"BOMBER.bmp", 110, 120, 50};
constexpr Paint shuttle_yellow{"SHUTTLE.bmp", 215, 175, 50};
constexpr Paint cruiser_purple{"CRUISER.bmp", 115, 65, 145};
constexpr Paint canopy_glass{"CANOPY.bmp", 40, 60, 90};
constexpr Paint engine_glow{"ENGINE.bmp", 150, 200, 255};
constexpr Paint tyre_black{"TYRE.bmp", 30, 30, 30};
constexpr Paint raider_red{"RAIDER.bmp", 185, 45, 35};
constexpr Paint paints[] = {carrier_blue, bomber_olive, shuttle_yellow, cruiser_purple, canopy_glass,
    engine_glow, tyre_black, raider_red};

ModelMaterialSource painted(const Paint& paint)
{
    return textured(paint.texture);
}

// A craft of the ship's size on the ship's gun, eye, screen and trail points, shaped by its
// kind: the hull the ship's nodes ride on is replaced, and the bridge becomes a canopy.
ModelFileSource shaped_craft(ModelNodeSource hull, std::vector<ModelNodeSource> parts, const ModelFloat3& canopy_min,
    const ModelFloat3& canopy_max)
{
    ModelFileSource file = demo_ship();
    hull.tags = file.root.tags;
    ModelNodeSource gun = file.root.children[0];
    ModelNodeSource canopy = file.root.children[1];
    canopy.mesh = tapered_node("canopy", canopy_min, canopy_max, 0.5f, 0.6f, painted(canopy_glass)).mesh;
    hull.children = {gun, canopy};
    for (ModelNodeSource& part : parts)
        hull.children.push_back(std::move(part));
    file.root = std::move(hull);
    return file;
}

// A pair of nodes mirrored across the centre line: wings, engines, pods.
std::vector<ModelNodeSource> mirrored(const std::string& mesh, const ModelFloat3& min, const ModelFloat3& max,
    float front_width, const ModelMaterialSource& material)
{
    return {tapered_node(mesh + "_right", min, max, front_width, 1.0f, material),
        tapered_node(mesh + "_left", {-max[0], min[1], min[2]}, {-min[0], max[1], max[2]}, front_width, 1.0f,
            material)};
}

std::vector<ModelNodeSource> joined(std::initializer_list<std::vector<ModelNodeSource>> groups)
{
    std::vector<ModelNodeSource> all;
    for (const std::vector<ModelNodeSource>& group : groups)
        all.insert(all.end(), group.begin(), group.end());
    return all;
}

// The interceptor: a grey wedge narrowing to a needle nose, with swept wings, an engine pod glowing
// aft at each wing root and one tall fin: the player's own fighter, told from the red raider's
// needle, wide wings and twin fins at a glance. The wedge's tail keeps the ship's box, which the
// ground and the zones take the craft's extent from.
ModelFileSource demo_interceptor()
{
    const ModelMaterialSource grey = textured("DEMOSHIP.bmp");
    std::vector<ModelNodeSource> parts = joined({mirrored("wing", {1.2f, -0.15f, -4}, {3.6f, 0.15f, 0.5f}, 0.2f, grey),
        mirrored("engine", {0.7f, -0.9f, -5}, {1.4f, -0.1f, -1.5f}, 0.7f, grey),
        mirrored("exhaust", {0.8f, -0.8f, -5.05f}, {1.3f, -0.2f, -4.95f}, 1.0f, painted(engine_glow))});
    parts.push_back(tapered_node("fin", {-0.1f, 0.8f, -5}, {0.1f, 2.2f, -2.5f}, 1.0f, 0.3f, grey));
    return shaped_craft(tapered_node("fuselage", {-2, -1, -5}, {2, 1, 5}, 0.1f, 0.35f, grey), parts,
        {-0.6f, -0.6f, -1}, {0.6f, 0.1f, 1.5f});
}

// The bomber: a heavy body under broad straight wings with a pod under each, olive.
ModelFileSource demo_bomber()
{
    return shaped_craft(tapered_node("body", {-1, -0.9f, -5}, {1, 0.7f, 5}, 0.6f, 0.6f, painted(bomber_olive)),
        joined({mirrored("wing", {0.9f, -0.2f, -1.5f}, {2, 0.2f, 1.5f}, 1.0f, painted(bomber_olive)),
            mirrored("pod", {1.2f, -1, -2}, {1.8f, -0.4f, 2}, 0.5f, textured("DEMOSHIP.bmp"))}),
        {-0.8f, 0, -1}, {0.8f, 0.5f, 1});
}

// The raider: a needle body under wide swept-back wings with twin fins at their roots, red: told
// from the player's own grey fighters at a glance.
ModelFileSource demo_raider()
{
    return shaped_craft(tapered_node("body", {-0.9f, -0.7f, -5}, {0.9f, 0.7f, 5}, 0.25f, 0.4f, painted(raider_red)),
        joined({mirrored("wing", {0.8f, -0.2f, -5}, {4.5f, 0.2f, 0.5f}, 0.15f, painted(raider_red)),
            mirrored("fin", {0.7f, 0.2f, -5}, {0.9f, 1.8f, -2.5f}, 1.0f, painted(raider_red))}),
        {-0.6f, 0, -1}, {0.6f, 0.6f, 1.5f});
}

// The shuttle: a blunt box with stub wings and a tall tail, yellow.
ModelFileSource demo_shuttle()
{
    std::vector<ModelNodeSource> parts = mirrored("stub", {1.4f, -0.8f, -3}, {2, -0.5f, 0}, 0.5f, painted(shuttle_yellow));
    parts.push_back(box_node("tail", {-0.15f, 1, -5}, {0.15f, 1.9f, -3}, painted(shuttle_yellow)));
    return shaped_craft(tapered_node("cabin", {-1.4f, -1, -5}, {1.4f, 1, 5}, 0.85f, 0.7f, painted(shuttle_yellow)),
        parts, {-1, 0, -1}, {1, 0.8f, 1});
}

// The cruiser: a long spine with a hammer-head bow and a wide engine block, purple.
ModelFileSource demo_cruiser()
{
    return shaped_craft(box_node("spine", {-0.8f, -0.6f, -5}, {0.8f, 0.6f, 5}, painted(cruiser_purple)),
        {box_node("bow", {-2, -0.9f, 3}, {2, 0.9f, 5}, painted(cruiser_purple)),
            box_node("engines", {-1.8f, -1, -5}, {1.8f, 1, -3.5f}, painted(engine_glow))},
        {-1, 0, -1}, {1, 0.8f, 1});
}

// The carrier: a wide flat deck with a dark hangar mouth in the bow, blue, with a missile tube
// in its nose and a probe pod on its back, aft of the bridge, launching straight up so that a
// probe leaves clear of the hull. It is the command craft's only pod point and the first four
// never launch escape units, so losing the carrier still ejects none.
ModelFileSource demo_carrier()
{
    ModelFileSource file = shaped_craft(box_node("deck", {-2, -0.6f, -5}, {2, 0.4f, 5}, painted(carrier_blue)),
        {tapered_node("keel", {-1.4f, -1, -5}, {1.4f, -0.6f, 4}, 0.6f, 1.0f, painted(carrier_blue)),
            box_node("hangar", {-1.2f, -0.4f, 4.9f}, {1.2f, 0.2f, 5.02f}, painted(tyre_black)),
            box_node("engines", {-1.6f, -0.8f, -5.02f}, {1.6f, 0.2f, -4.9f}, painted(engine_glow))},
        {-1, 0, -1}, {1, 0.8f, 1});
    file.root.tags.push_back(tag("/MISSILE:1", {{0, 0, 5}, {0, 0, 6}}));
    file.root.tags.push_back(tag("/POD:1", {{0, 1.8f, -3}, {0, 3, -3}}));
    return file;
}

// The ground vehicle: a low chassis on four wheels with a cab, yellow.
ModelFileSource demo_atv()
{
    ModelFileSource file;
    file.root = box_node("chassis", {-1.2f, -0.2f, -2.2f}, {1.2f, 0.6f, 2.2f}, painted(shuttle_yellow));
    file.root.children.push_back(tapered_node("cab", {-1, 0.6f, -1.2f}, {1, 1.5f, 0.8f}, 0.9f, 0.7f,
        painted(canopy_glass)));
    for (const float x : {-1.45f, 1.05f}) {
        for (const float z : {-1.8f, 1.0f})
            file.root.children.push_back(box_node("wheel", {x, -0.8f, z}, {x + 0.4f, 0.0f, z + 0.8f},
                painted(tyre_black)));
    }
    return file;
}

// A station: a wide ring block with a docking bay that launches ships.
ModelFileSource demo_station()
{
    ModelFileSource file;
    file.root = box_node("ring", {-40, -10, -40}, {40, 10, 40}, textured("DEMOSTATION.bmp"));
    ModelNodeSource dock = box_node("dock", {-10, -5, 0}, {10, 5, 15}, textured("DEMOSTATION.bmp"), {0, 0, 40});
    dock.tags.push_back(tag("/SHIP:1", {{0, 0, 15}, {0, 0, 30}}));
    dock.tags.push_back(tag("/TEAM:1", {{0, 0, 60}}));
    file.root.children = {dock};
    return file;
}

// A part of the station in space: a flat block whose corners lie at the part's reach, so that
// what is drawn fills the sphere that collisions and the external camera take from the scene.
ModelFileSource demo_station_part()
{
    const float wide_share = 0.65f;
    const float high_share = 0.25f;
    const float scale = REGION_SCENE_STATION_RADIUS /
                        std::sqrt(2.0f * wide_share * wide_share + high_share * high_share);
    const float wide = wide_share * scale;
    const float high = high_share * scale;
    ModelFileSource file;
    file.root = box_node("block", {-wide, -high, -wide}, {wide, high, wide}, textured("DEMOSTATION.bmp"));
    return file;
}

// A single node: the phenomena are drawn from their kind, the gate by its effect.
ModelFileSource single_box(const char* mesh, float size, const ModelMaterialSource& material)
{
    ModelFileSource file;
    file.root = box_node(mesh, {-size, -size, -size}, {size, size, size}, material);
    return file;
}

Canvas plating(uint32_t base)
{
    Canvas canvas(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            canvas.set(x, y, (x % 8 == 0 || y % 8 == 0) ? rgb(40, 40, 48) : base);
    }
    return canvas;
}

}  // namespace

bool write_demo_models(const DemoDataDirs& dirs)
{
    const fs::path folder = dirs.out / "Models";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "make_demo_data: %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    const struct {
        const char* file;
        ModelFileSource source;
    } models[] = {
        {"DEMOSHIP.3D", demo_ship()},
        {"DEMOSTATION.3D", demo_station()},
        {"STATIONPART.3D", demo_station_part()},
        {"JUMP.3D", single_box("gate", 30.0f, textured("JUMP.bmp"))},
        {"BLACKHOLE.3D", single_box("blackhole", 100.0f, ModelMaterialSource{})},
        {"WORMHOLE.3D", single_box("wormhole", 100.0f, ModelMaterialSource{})},
        {"FLUX.3D", single_box("flux", 100.0f, ModelMaterialSource{})},
    };
    for (const auto& model : models) {
        if (!write_file_image(folder / model.file, model_file_image(model.source)))
            return false;
    }
    // The craft classes of the asset definitions are found by these model names.
    const struct {
        const char* file;
        ModelFileSource source;
    } craft[] = {
        {"ICMK2.3D", demo_carrier()},
        {"CRUISER.3D", demo_cruiser()},
        {"INTERCEPTOR.3D", demo_interceptor()},
        {"RAIDER.3D", demo_raider()},
        {"BOMBER.3D", demo_bomber()},
        {"SHUTTLE.3D", demo_shuttle()},
        {"ATV.3D", demo_atv()},
    };
    for (const auto& model : craft) {
        if (!write_file_image(folder / model.file, model_file_image(model.source)))
            return false;
    }
    for (const Paint& paint : paints) {
        if (!save_bmp(plating(rgb(paint.red, paint.green, paint.blue)), folder / paint.texture))
            return false;
    }
    return save_bmp(plating(rgb(150, 150, 160)), folder / "DEMOSHIP.bmp") &&
           save_bmp(plating(rgb(120, 130, 110)), folder / "DEMOSTATION.bmp") &&
           save_bmp(plating(rgb(90, 110, 170)), folder / "JUMP.bmp") &&
           write_text_file(folder / "DEMOBASE.3dg",
               "2\n{ DEMOSTATION.3D 0 0 0 0 0 0 }\n{ DEMOSHIP.3D 0 90 0 100 0 -50 }\n");
}

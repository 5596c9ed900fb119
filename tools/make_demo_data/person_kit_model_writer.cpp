#include "tools/make_demo_data/person_kit_model_writer.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/fp_gear.h"
#include "tools/data_writers/file_image.h"
#include "tools/data_writers/model_writer.h"
#include "tools/make_demo_data/item_kinds_source.h"

namespace {

constexpr int kit_first_kind = 24;
constexpr int kit_jetpack = 29;
constexpr int kit_backpack = 30;
constexpr int kit_helmet = 31;

// Packs on the back wear the body's skin: a plain colour is lit from the front only, so from
// behind, where the pack is seen, it would show black.
ModelMaterialSource kit_skin()
{
    ModelMaterialSource material;
    material.textures[0] = "DEMOSHIP.bmp";
    return material;
}

ModelFileSource kit_box(const char* mesh, const ModelFloat3& min, const ModelFloat3& max,
    const ModelMaterialSource& material)
{
    ModelFileSource file;
    file.root.mesh = model_box_mesh(mesh, min, max, material);
    return file;
}

ModelFileSource kit_box(const char* mesh, const ModelFloat3& min, const ModelFloat3& max, uint32_t colour)
{
    return kit_box(mesh, min, max, plain_material(colour));
}

// A grenade fits the hand: a 7 cm block.
ModelFileSource kit_grenade(uint32_t colour)
{
    return kit_box("grenade", {-0.035f, -0.035f, -0.035f}, {0.035f, 0.035f, 0.035f}, colour);
}

// The back nodes sit at the back of the chest with the body's axes: the pack reaches back along
// -z from the node. The mesh name tells the item manager how far a long arm on the back moves out
// for it, so it is the file's base name.
ModelFileSource kit_jetpack_model(const char* mesh, float depth)
{
    ModelFileSource file = kit_box(mesh, {-0.13f, -0.22f, -depth}, {0.13f, 0.12f, 0.0f}, kit_skin());
    for (const float side : {-1.0f, 1.0f}) {
        ModelNodeSource nozzle;
        nozzle.mesh = model_box_mesh(std::string("nozzle") + (side < 0 ? "r" : "l"),
            {side * 0.05f - 0.03f, -0.3f, -depth + 0.02f}, {side * 0.05f + 0.03f, -0.22f, -depth + 0.08f},
            plain_material(0xFFD06020));
        file.root.children.push_back(nozzle);
    }
    return file;
}

// The head node sits high in the head with the body's axes: the device is a lamp on the right
// side of the head (-x), beside the eyes and clear of the view from them.
ModelFileSource kit_helmet_device()
{
    return kit_box("psu", {-0.1f, -0.12f, -0.03f}, {-0.07f, -0.05f, 0.07f}, 0xFF30C060);
}

// A device held in the hand, its front along +z like a weapon's.
ModelFileSource kit_device(uint32_t colour)
{
    return kit_box("device", {-0.04f, -0.06f, -0.03f}, {0.04f, 0.04f, 0.12f}, colour);
}

ModelFileSource kit_model(int kind)
{
    switch (kind) {
    case 24: return kit_grenade(0xFF506030);  // frag
    case 25: return kit_grenade(0xFF909090);  // smoke
    case 26: return kit_grenade(0xFF3060C0);  // proximity
    case 27: return kit_grenade(0xFFE0C030);  // flash
    case 28: return kit_box("mine", {-0.06f, -0.015f, -0.06f}, {0.06f, 0.015f, 0.06f}, 0xFF303030);
    case kit_jetpack: return kit_jetpack_model("jetpack", 0.16f);
    case kit_backpack: return kit_box("backpack", {-0.12f, -0.2f, -0.14f}, {0.12f, 0.1f, 0.0f}, kit_skin());
    case kit_helmet: return kit_helmet_device();
    default: return kit_device(kind % 2 == 0 ? 0xFFB0B0B0 : 0xFF808060);
    }
}

struct KitExtraModel {
    const char* file;
    ModelFileSource (*model)();
};

// Models the code names beside the table: the thrown grenades, the rifle's grenade round and the
// jetpacks of body types 2 and 0, the second sitting further out.
const KitExtraModel kit_extra_models[] = {
    {"GRENADE_FRAG.3D", [] { return kit_model(24); }},
    {"GRENADE_SMOKE.3D", [] { return kit_model(25); }},
    {"GRENADE_PROX.3D", [] { return kit_model(26); }},
    {"GRENADE_FLASH.3D", [] { return kit_model(27); }},
    {"GRENADE.3D", [] { return kit_model(24); }},
    {"JETPACK2.3D", [] { return kit_jetpack_model("jetpack2", 0.16f); }},
    {"JETPACK3.3D", [] { return kit_jetpack_model("jetpack3", 0.24f); }},
};

}  // namespace

bool write_person_kit_models(const DemoDataDirs& dirs)
{
    if (!read_item_kinds(dirs))
        return false;
    const std::filesystem::path folder = dirs.out / "Models";
    for (int kind = kit_first_kind; const WeaponDef* const def = item_mgr_weapon(kind); ++kind) {
        if (!write_file_image(folder / def->name, model_file_image(kit_model(kind))))
            return false;
    }
    for (const KitExtraModel& extra : kit_extra_models) {
        if (!write_file_image(folder / extra.file, model_file_image(extra.model())))
            return false;
    }
    return true;
}

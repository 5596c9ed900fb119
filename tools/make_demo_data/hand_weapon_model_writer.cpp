#include "tools/make_demo_data/hand_weapon_model_writer.h"

#include <cstdint>
#include <vector>

#include "core/fp_gear.h"
#include "tools/data_writers/file_image.h"
#include "tools/data_writers/model_writer.h"
#include "tools/make_demo_data/item_kinds_source.h"

namespace {

// Kinds 0-23 are weapons; the rest are thrown items and devices without a muzzle.
constexpr int hand_weapon_kinds = 24;
constexpr int hand_weapon_first_long_arm = 5;

// The model hangs on a node of the body's hand, wrist, hip or back: the grip at the origin, the
// barrel ahead along +z to the muzzle, where the node points it.
ModelFileSource hand_weapon(float muzzle, float depth)
{
    ModelFileSource file;
    file.root.mesh =
        model_box_mesh("gun", {-0.03f, -depth, -0.1f}, {0.03f, 0.04f, muzzle}, plain_material(0xFF404040));
    file.root.tags.push_back(ModelTagSource{
        "/GUN:1,LASER", 0, {model_tag_point({0.0f, 0.0f, muzzle}), model_tag_point({0.0f, 0.0f, muzzle + 1.0f})}});
    return file;
}

// A shot in flight, nose along +z.
ModelFileSource hand_shot(float half_length, uint32_t colour)
{
    ModelFileSource file;
    file.root.mesh = model_box_mesh(
        "bolt", {-0.03f, -0.03f, -half_length}, {0.03f, 0.03f, half_length}, plain_material(colour));
    return file;
}

}  // namespace

bool write_hand_weapon_models(const DemoDataDirs& dirs)
{
    if (!read_item_kinds(dirs))
        return false;
    const std::filesystem::path folder = dirs.out / "Models";
    const std::vector<uint8_t> wrist = model_file_image(hand_weapon(0.15f, 0.04f));
    const std::vector<uint8_t> pistol = model_file_image(hand_weapon(0.5f, 0.1f));
    const std::vector<uint8_t> long_arm = model_file_image(hand_weapon(0.8f, 0.08f));
    for (int kind = 0; kind < hand_weapon_kinds; ++kind) {
        const WeaponDef* const def = item_mgr_weapon(kind);
        if (def == nullptr)
            break;
        const std::vector<uint8_t>& image = kind == 0 ? wrist : kind < hand_weapon_first_long_arm ? pistol : long_arm;
        if (!write_file_image(folder / def->name, image))
            return false;
    }
    // SHOTS1R.3D is the round of ammunition the launch table names no model for.
    return write_file_image(folder / "BOLT_BLUE.3D", model_file_image(hand_shot(0.3f, 0xFF4080FF))) &&
           write_file_image(folder / "BOLT_RED.3D", model_file_image(hand_shot(0.3f, 0xFFFF4040))) &&
           write_file_image(folder / "ROUND.3D", model_file_image(hand_shot(0.1f, 0xFFE0C040))) &&
           write_file_image(folder / "SHOTS1R.3D", model_file_image(hand_shot(0.1f, 0xFFE0E0E0)));
}

#include "tools/make_demo_data/hand_weapon_model_writer.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/data_writers/file_image.h"
#include "tools/data_writers/model_writer.h"

namespace {

// Kinds 0-23 are weapons; the rest are thrown items and devices without a muzzle.
constexpr int hand_weapon_kinds = 24;

ModelMaterialSource hand_paint(uint32_t colour)
{
    ModelMaterialSource material;
    material.colour1 = colour;
    return material;
}

// The model hangs on a node of the body's hand, wrist, hip or back: the grip at the origin, the
// barrel ahead along +z, where the node points it.
ModelFileSource hand_weapon()
{
    ModelFileSource file;
    file.root.mesh = model_box_mesh("gun", {-0.03f, -0.08f, -0.15f}, {0.03f, 0.04f, 0.5f}, hand_paint(0xFF404040));
    file.root.tags.push_back(
        ModelTagSource{"/GUN:1,LASER", 0, {model_tag_point({0.0f, 0.0f, 0.5f}), model_tag_point({0.0f, 0.0f, 1.5f})}});
    return file;
}

ModelFileSource hand_bolt(uint32_t colour)
{
    ModelFileSource file;
    file.root.mesh = model_box_mesh("bolt", {-0.03f, -0.03f, -0.3f}, {0.03f, 0.03f, 0.3f}, hand_paint(colour));
    return file;
}

// The model word of each WEAPON block's DESC line, in kind order.
bool hand_weapon_names(const std::filesystem::path& ini, std::vector<std::string>& names)
{
    std::ifstream file(ini);
    if (!file) {
        std::fprintf(stderr, "make_demo_data: cannot read %s\n", ini.string().c_str());
        return false;
    }
    std::string line;
    while (std::getline(file, line) && static_cast<int>(names.size()) < hand_weapon_kinds) {
        const size_t at = line.find("DESC {");
        if (at == std::string::npos)
            continue;
        std::istringstream words(line.substr(at + 6));
        std::string model;
        std::getline(words, model, ',');
        model.erase(0, model.find_first_not_of(' '));
        names.push_back(model);
    }
    return true;
}

}  // namespace

bool write_hand_weapon_models(const DemoDataDirs& dirs)
{
    std::vector<std::string> names;
    if (!hand_weapon_names(dirs.source / "defs" / "ItemMgr.ini", names))
        return false;
    const std::filesystem::path folder = dirs.out / "Models";
    const std::vector<uint8_t> weapon = model_file_image(hand_weapon());
    for (const std::string& name : names) {
        if (!write_file_image(folder / name, weapon))
            return false;
    }
    return write_file_image(folder / "BOLT_BLUE.3D", model_file_image(hand_bolt(0xFF4080FF))) &&
           write_file_image(folder / "BOLT_RED.3D", model_file_image(hand_bolt(0xFFFF4040)));
}

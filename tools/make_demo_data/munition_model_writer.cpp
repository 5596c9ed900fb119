#include "tools/make_demo_data/munition_model_writer.h"

#include <cstdint>
#include <vector>

#include "tools/data_writers/file_image.h"
#include "tools/data_writers/model_writer.h"

namespace {

// The nose points along +z like the craft's. The body is named as a drive ("STS_"), so its trail
// tag at the tail gives an exhaust streak, shaped per model by contrails.ini, rather than smoke.
ModelFileSource missile()
{
    ModelFileSource file;
    file.root.mesh = model_box_mesh("STS_body", {-0.15f, -0.15f, -1.2f}, {0.15f, 0.15f, 1.2f}, plain_material(0xFFC8C8C8));
    file.root.tags.push_back(
        ModelTagSource{"/CONTRAIL", 0, {model_tag_point({0, 0, -1.2f}), model_tag_point({0, 0, -2.2f})}});
    ModelNodeSource fins;
    fins.mesh = model_box_mesh("fins", {-0.45f, -0.03f, -1.2f}, {0.45f, 0.03f, -0.7f}, plain_material(0xFF3030A0));
    file.root.children = {fins};
    return file;
}

// A gun round is drawn as its streak (a tracer), never as a model: the rod only gives the round
// its size.
ModelFileSource laser_bolt()
{
    ModelFileSource file;
    file.root.mesh = model_box_mesh("bolt", {-0.05f, -0.05f, -0.8f}, {0.05f, 0.05f, 0.8f}, plain_material(0xFF40FF40));
    return file;
}

}  // namespace

bool write_munition_models(const DemoDataDirs& dirs)
{
    const std::filesystem::path folder = dirs.out / "Models";
    // The carrier's hardpoint missile flies the same body.
    const std::vector<uint8_t> missile_image = model_file_image(missile());
    return write_file_image(folder / "MISSILE.3D", missile_image) &&
           write_file_image(folder / "STS_ANALOG.3D", missile_image) &&
           write_file_image(folder / "LASERBOLT.3D", model_file_image(laser_bolt()));
}

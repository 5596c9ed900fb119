#include "tools/make_demo_data/probe_model_writer.h"

#include <cstdint>

#include "tools/data_writers/file_image.h"
#include "tools/data_writers/model_writer.h"

namespace {

// The body flies nose along +z like the craft; the mast and its dish stand on top, so the probe
// reads as a sensor rather than a munition at a glance.
ModelFileSource probe()
{
    ModelFileSource file;
    file.root.mesh = model_box_mesh("probe_body", {-0.3f, -0.3f, -0.6f}, {0.3f, 0.3f, 0.6f}, plain_material(0xFFB0B0B8));
    ModelNodeSource mast;
    mast.mesh = model_box_mesh("probe_mast", {-0.04f, 0.3f, -0.04f}, {0.04f, 0.9f, 0.04f}, plain_material(0xFF808088));
    ModelNodeSource dish;
    dish.mesh = model_box_mesh("probe_dish", {-0.35f, 0.9f, -0.35f}, {0.35f, 0.96f, 0.35f}, plain_material(0xFFE0C040));
    file.root.children = {mast, dish};
    return file;
}

}  // namespace

bool write_probe_model(const DemoDataDirs& dirs)
{
    return write_file_image(dirs.out / "Models" / "PROBE.3D", model_file_image(probe()));
}

/*
 * Builds two box models in memory and writes them to the Models folder; a failure on the first
 * skips the second.
 */
#include "tools/make_demo_data/cargo_model_writer.h"

#include "tools/data_writers/file_image.h"
#include "tools/data_writers/model_writer.h"

namespace {

// Takes half sizes and centres the box on the origin: {1.5, 1.5, 2.5} spans 3 x 3 x 5.
ModelFileSource cargo_box(const char* mesh, const ModelFloat3& half)
{
    ModelFileSource file;
    file.root.mesh = model_box_mesh(mesh, {-half[0], -half[1], -half[2]}, half, ModelMaterialSource{});
    return file;
}

}  // namespace

bool write_cargo_models(const DemoDataDirs& dirs)
{
    const std::filesystem::path folder = dirs.out / "Models";
    return write_file_image(folder / "CARGO1.3D", model_file_image(cargo_box("pod", {1.5f, 1.5f, 2.5f})))
        && write_file_image(folder / "CARGO2.3D", model_file_image(cargo_box("container", {3.0f, 3.0f, 6.0f})));
}

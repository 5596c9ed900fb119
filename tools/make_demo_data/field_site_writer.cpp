#include "tools/make_demo_data/field_site_writer.h"

#include <string>

#include "tools/data_writers/file_image.h"
#include "tools/data_writers/model_writer.h"

namespace {

// Model y is up: the portal stands as a gate 4 wide and 6 high, the platform is a low slab.
ModelFileSource field_site_box(const char* mesh, const ModelFloat3& low, const ModelFloat3& high)
{
    ModelFileSource file;
    file.root.mesh = model_box_mesh(mesh, low, high, ModelMaterialSource{});
    return file;
}

// Six team spots round the platform's slab, two to a side and one at each end, each looking in
// toward the middle: the first point is where a person stands, the second where he faces.
ModelFileSource supply_platform()
{
    ModelFileSource file = field_site_box("platform", {-3.0f, 0.0f, -3.0f}, {3.0f, 0.5f, 3.0f});
    static constexpr float spots[6][2] = {{-1.5f, -4.0f}, {1.5f, -4.0f}, {4.0f, 0.0f},
                                          {1.5f, 4.0f},   {-1.5f, 4.0f}, {-4.0f, 0.0f}};
    for (int i = 0; i < 6; ++i) {
        const float x = spots[i][0];
        const float z = spots[i][1];
        file.root.tags.push_back(ModelTagSource{"/TEAM" + std::to_string(i + 1), 0,
                                                {model_tag_point({x, 0.0f, z}), model_tag_point({0.5f * x, 0.0f, 0.5f * z})}});
    }
    return file;
}

// Two portals far enough apart that standing at one is not standing at the other, and the
// supply platform between them.
constexpr const char* field_site_instances =
    "3\n"
    "{ DJP.3D 0 0 0 -60 0 0 }\n"
    "{ DJP.3D 0 0 0 60 0 0 }\n"
    "{ SUPPLY_PLATFORM.3D 0 0 0 0 0 40 }\n";

}  // namespace

bool write_field_site(const DemoDataDirs& dirs)
{
    const std::filesystem::path folder = dirs.out / "Models";
    return write_file_image(folder / "DJP.3D", model_file_image(field_site_box("portal", {-2.0f, 0.0f, -0.5f},
                                                                                 {2.0f, 6.0f, 0.5f}))) &&
           write_file_image(folder / "SUPPLY_PLATFORM.3D", model_file_image(supply_platform())) &&
           write_text_file(folder / "FIELDSITE.3dg", field_site_instances);
}

// Model files for the reader's tests, written by the demo data's model writer, and reading them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/table_codec.h"
#include "model/dv_model.h"
#include "tools/data_writers/model_writer.h"

namespace model_file_test {

inline ModelNodeSource box_node(const std::string& mesh, float size = 1.0f)
{
    ModelNodeSource node;
    node.mesh = model_box_mesh(mesh, {-size, -size, -size}, {size, size, size}, ModelMaterialSource{});
    return node;
}

// Root "hull" with the children "gun" and "fin"; the gun has a child "barrel".
inline ModelFileSource ship_source()
{
    ModelFileSource file;
    file.root = box_node("hull", 4.0f);
    file.root.tags.push_back({"/GUN:1,LASER", 7, {{1000, 2000, 3000}}});
    file.root.children.push_back(box_node("gun"));
    file.root.children.back().rows[3] = {0.0f, 2.0f, 0.0f};
    file.root.children.back().children.push_back(box_node("barrel", 0.5f));
    file.root.children.push_back(box_node("fin"));
    file.root.children.back().tags.push_back({"/CONTRAIL", 0, {{0, 0, 0}, {1000, 0, 0}}});
    return file;
}

// A skinned file: the root mesh has one bone that every vertex follows.
inline ModelFileSource skinned_source()
{
    ModelFileSource file = ship_source();
    file.skinned = true;
    ModelMeshSource& mesh = file.root.mesh;
    mesh.bones.push_back({"spine", -1, 0, {}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}});
    mesh.weights.assign(mesh.positions.size(), ModelWeightSource{{0, -1, -1, -1}, {1.0f, 0.0f, 0.0f, 0.0f}});
    return file;
}

inline std::unique_ptr<dvModel> read_model_image(const std::vector<uint8_t>& image, const char* fileName)
{
    auto model = std::make_unique<dvModel>();
    table_cursor in(image);
    model->read(in, fileName, nullptr);
    return model;
}

}  // namespace model_file_test

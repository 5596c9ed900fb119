// Writing model files (".3D"): a node tree with a mesh per node, then the tag chunk. The demo
// data and the tests' file builders describe a model as plain records and write it here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr uint32_t model_plain_magic = 0x0B6AD3D6;
inline constexpr uint32_t model_skinned_magic = 0x3000CEA5;

using ModelFloat3 = std::array<float, 3>;

struct ModelMaterialSource {
    uint32_t colour1 = 0xFF808080;  // as stored: the reader swaps red and blue
    uint32_t colour2 = 0xFF404040;
    uint32_t colour3 = 0xFF000000;
    float opacity = 1.0f;
    uint32_t flags = 0;
    // Slot texts; none writes the out-of-range length that reads as "NULLSTRING".
    std::array<std::optional<std::string>, 6> textures;
};

// A material of one plain colour.
inline ModelMaterialSource plain_material(uint32_t colour)
{
    ModelMaterialSource material;
    material.colour1 = colour;
    return material;
}

struct ModelFaceSource {
    uint16_t vertex[3];
    uint16_t uv[3];
    uint16_t material;
};

struct ModelWeightSource {
    int32_t bone[4];
    float weight[4];
};

struct ModelBoneSource {
    std::string name;
    int32_t parent = -1;
    int32_t childCount = 0;
    ModelFloat3 vector{};
    std::array<float, 16> bind{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct ModelMeshSource {
    std::string name;
    uint32_t flags = 0;
    ModelFloat3 boxMin{};
    ModelFloat3 boxMax{};
    std::vector<ModelMaterialSource> materials;  // not written with flag 0x8 or 0x10
    std::vector<ModelFloat3> positions;          // written as floats without flag 0x1
    std::vector<uint32_t> packedPositions;       // written with flag 0x1
    std::vector<std::array<float, 2>> uvs;
    // Per vertex, or per face corner with flag 0x100; with flag 0x2 each is written as the index
    // of the nearest table normal unless `normalIndices` gives them.
    std::vector<ModelFloat3> normals;
    std::vector<uint16_t> normalIndices;
    std::vector<ModelFaceSource> faces;
    std::vector<ModelWeightSource> weights;  // skinned root meshes
    std::vector<ModelBoneSource> bones;      // skinned root meshes
};

struct ModelTagSource {
    std::string text;
    int32_t value = 0;
    std::vector<std::array<int32_t, 3>> points;  // stored form (a, b, c): model point (-b, c, a) / 1000
};

struct ModelNodeSource {
    std::array<ModelFloat3, 4> rows{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};  // axes, translation
    ModelMeshSource mesh;
    std::vector<ModelTagSource> tags;
    std::optional<std::string> tagName;  // the node's name in the tag chunk; the mesh name when none
    std::vector<ModelNodeSource> children;
};

struct ModelFileSource {
    bool skinned = false;
    int16_t version = 11;
    bool tagChunk = true;
    ModelNodeSource root;
};

std::vector<uint8_t> model_file_image(const ModelFileSource& file);

// The stored form of a model-space tag point.
std::array<int32_t, 3> model_tag_point(const ModelFloat3& p);

// A box mesh over [min, max]: 8 corners, 12 faces, one material, normals pointing out of the
// corners, texture corners (0, 0)..(1, 1).
ModelMeshSource model_box_mesh(const std::string& name, const ModelFloat3& min, const ModelFloat3& max,
    const ModelMaterialSource& material);

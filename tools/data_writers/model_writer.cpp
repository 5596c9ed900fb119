/*
 * Serialises a tree of model records into one byte image and offers helpers that build such
 * records. model_file_image writes the magic and version, then write_node walks the tree depth
 * first, giving each node its axes, child count, mesh header and mesh body before its children. An
 * optional second walk in the same order appends the tags. The mesh flags and the skinned setting
 * decide which arrays are written, so header and body have to read them alike.
 */
#include "tools/data_writers/model_writer.h"

#include <bit>
#include <cmath>

#include "core/packed_normals.h"
#include "core/table_codec.h"

namespace {

constexpr uint32_t packed_positions_flag = 0x1;
constexpr uint32_t indexed_normals_flag = 0x2;
// Either of these two bits is enough to leave out the material count and the materials.
constexpr uint32_t no_materials_flags = 0x8 | 0x10;
constexpr uint32_t tag_chunk_magic = 0x0023441E;

void write_f32(std::vector<uint8_t>& out, float value)
{
    write_u32(out, std::bit_cast<uint32_t>(value));
}

void write_float3(std::vector<uint8_t>& out, const ModelFloat3& v)
{
    for (const float f : v)
        write_f32(out, f);
}

// Length with the zero byte, the text, the zero byte.
void write_counted_text(std::vector<uint8_t>& out, const std::string& text)
{
    // The count includes the closing zero, so "hull" is written as 5, four characters and a zero.
    // An empty text writes 1 and a zero, which differs from the bare 0 of an absent texture.
    write_i32(out, static_cast<int32_t>(text.size() + 1));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

void write_material(std::vector<uint8_t>& out, const ModelMaterialSource& material)
{
    for (int slot = 0; slot < 6; ++slot)
        write_i32(out, -1);
    out.insert(out.end(), 8, 0);
    write_u32(out, material.colour1);
    write_u32(out, material.colour2);
    write_u32(out, material.colour3);
    write_f32(out, material.opacity);
    write_u32(out, 0);
    write_u32(out, material.flags);
    for (const auto& text : material.textures) {
        if (text)
            write_counted_text(out, *text);
        else
            write_i32(out, 0);
    }
}

// Writes the counts for the arrays in the body. Normals and weights get no count of their own, so
// the caller has to supply numbers that agree with the counts and flags written here.
void write_mesh_header(std::vector<uint8_t>& out, const ModelMeshSource& mesh, bool skinned)
{
    const bool packed = (mesh.flags & packed_positions_flag) != 0;
    write_counted_text(out, mesh.name);
    write_u32(out, mesh.flags);
    // Has to count the same array that write_mesh_body picks by this flag, or the data after it
    // would be out of step.
    write_i32(out, static_cast<int32_t>(packed ? mesh.packedPositions.size() : mesh.positions.size()));
    write_i32(out, static_cast<int32_t>(mesh.uvs.size()));
    write_i32(out, static_cast<int32_t>(mesh.faces.size()));
    write_i32(out, 0);
    write_i32(out, 0);
    write_u32(out, 0);
    if (skinned)
        write_i32(out, static_cast<int32_t>(mesh.bones.size()));
}

void write_normals(std::vector<uint8_t>& out, const ModelMeshSource& mesh)
{
    // Without the flag each normal takes 12 bytes as floats and any normalIndices are ignored.
    // With it each takes 2 bytes, and indices given by the caller win over the nearest-normal
    // search.
    if ((mesh.flags & indexed_normals_flag) == 0) {
        for (const ModelFloat3& n : mesh.normals)
            write_float3(out, n);
        return;
    }
    if (!mesh.normalIndices.empty()) {
        for (const uint16_t index : mesh.normalIndices)
            write_u16(out, index);
        return;
    }
    for (const ModelFloat3& n : mesh.normals)
        write_u16(out, static_cast<uint16_t>(nearest_normal_index(n[0], n[1], n[2])));
}

void write_bones(std::vector<uint8_t>& out, const ModelMeshSource& mesh)
{
    for (const ModelBoneSource& bone : mesh.bones) {
        write_i32(out, static_cast<int32_t>(bone.name.size() + 1));
        out.insert(out.end(), bone.name.begin(), bone.name.end());
        out.push_back(0);
        write_i32(out, 0);
        write_i32(out, bone.parent);
        write_i32(out, bone.childCount);
        write_float3(out, bone.vector);
        for (const float f : bone.bind)
            write_f32(out, f);
    }
}

void write_mesh_body(std::vector<uint8_t>& out, const ModelMeshSource& mesh, bool skinned)
{
    const bool packed = (mesh.flags & packed_positions_flag) != 0;
    write_float3(out, mesh.boxMin);
    write_float3(out, mesh.boxMax);
    if ((mesh.flags & no_materials_flags) == 0) {
        write_i32(out, static_cast<int32_t>(mesh.materials.size()));
        for (const ModelMaterialSource& material : mesh.materials)
            write_material(out, material);
    }
    if (packed) {
        for (const uint32_t p : mesh.packedPositions)
            write_u32(out, p);
    } else {
        for (const ModelFloat3& p : mesh.positions)
            write_float3(out, p);
    }
    for (const auto& uv : mesh.uvs) {
        write_f32(out, uv[0]);
        write_f32(out, uv[1]);
    }
    // A mesh without vertices writes neither normals nor weights, even when the record holds some.
    const bool vertices = packed ? !mesh.packedPositions.empty() : !mesh.positions.empty();
    if (vertices)
        write_normals(out, mesh);
    if (vertices && skinned) {
        for (const ModelWeightSource& weight : mesh.weights) {
            // Bone and weight alternate, four pairs to a record, 32 bytes in all.
            for (int s = 0; s < 4; ++s) {
                write_i32(out, weight.bone[s]);
                write_f32(out, weight.weight[s]);
            }
        }
    }
    for (const ModelFaceSource& face : mesh.faces) {
        for (const uint16_t v : face.vertex)
            write_u16(out, v);
        for (const uint16_t uv : face.uv)
            write_u16(out, uv);
        write_u16(out, face.material);
    }
    if (skinned)
        write_bones(out, mesh);
}

// The child count goes ahead of the mesh and the children after it. Children are written as
// unskinned, so only the root can carry weights and bones.
void write_node(std::vector<uint8_t>& out, const ModelNodeSource& node, bool skinned)
{
    for (const ModelFloat3& row : node.rows)
        write_float3(out, row);
    write_u16(out, static_cast<uint16_t>(node.children.size()));
    write_mesh_header(out, node.mesh, skinned);
    write_mesh_body(out, node.mesh, skinned);
    for (const ModelNodeSource& child : node.children)
        write_node(out, child, false);
}

// Every node repeats the magic and a name, even with no tags, and its children follow in the order
// write_node used.
void write_tags(std::vector<uint8_t>& out, const ModelNodeSource& node)
{
    write_u32(out, tag_chunk_magic);
    write_counted_text(out, node.tagName.value_or(node.mesh.name));
    write_i32(out, static_cast<int32_t>(node.tags.size()));
    for (const ModelTagSource& tag : node.tags) {
        write_counted_text(out, tag.text);
        write_i32(out, 0);
        write_i32(out, tag.value);
        write_i32(out, static_cast<int32_t>(tag.points.size()));
        for (const auto& point : tag.points) {
            for (const int32_t c : point)
                write_i32(out, c);
        }
    }
    write_i32(out, static_cast<int32_t>(node.children.size()));
    for (const ModelNodeSource& child : node.children)
        write_tags(out, child);
}

// The length must not be zero. The box corners pass only 1 and -1, giving components of about
// 0.577 in size.
ModelFloat3 unit(float x, float y, float z)
{
    const float length = std::sqrt(x * x + y * y + z * z);
    return {x / length, y / length, z / length};
}

}  // namespace

std::vector<uint8_t> model_file_image(const ModelFileSource& file)
{
    std::vector<uint8_t> out;
    write_u32(out, file.skinned ? model_skinned_magic : model_plain_magic);
    write_i16(out, file.version);
    write_node(out, file.root, file.skinned);
    if (file.tagChunk)
        write_tags(out, file.root);
    return out;
}

std::array<int32_t, 3> model_tag_point(const ModelFloat3& p)
{
    // The axes change places and x changes sign: (0.5, 1, 2) becomes (2000, -500, 1000). Rounding,
    // not truncation, keeps values such as 0.9999 from dropping a unit.
    return {static_cast<int32_t>(std::lround(p[2] * 1000.0f)), static_cast<int32_t>(std::lround(-p[0] * 1000.0f)),
        static_cast<int32_t>(std::lround(p[1] * 1000.0f))};
}

ModelMeshSource model_box_mesh(const std::string& name, const ModelFloat3& min, const ModelFloat3& max,
    const ModelMaterialSource& material)
{
    ModelMeshSource mesh;
    mesh.name = name;
    mesh.boxMin = min;
    mesh.boxMax = max;
    mesh.materials = {material};
    // Corner i has x from bit 0, y from bit 1, z from bit 2.
    for (int i = 0; i < 8; ++i) {
        // Corner 5 has bits 0 and 2 set, so it lies at max x, min y, max z.
        mesh.positions.push_back({(i & 1) ? max[0] : min[0], (i & 2) ? max[1] : min[1], (i & 4) ? max[2] : min[2]});
        mesh.normals.push_back(unit((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f));
    }
    mesh.uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Each side as two triangles, corners listed with their texture corners.
    static constexpr uint16_t sides[6][4] = {
        {0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& side : sides) {
        // Both triangles share the diagonal from the side's first corner to its third, and those
        // corners take the same texture corners, 0 and 3, in each. The corner order makes the
        // right-handed cross product of the edges point out of the box.
        mesh.faces.push_back({{side[0], side[1], side[2]}, {0, 1, 3}, 0});
        mesh.faces.push_back({{side[0], side[2], side[3]}, {0, 3, 2}, 0});
    }
    return mesh;
}

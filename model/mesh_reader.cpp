/*
 * Reads one mesh from the bytes of a model into a dvMesh and turns down data whose counts or
 * indices do not fit. readHeader comes first, since its flags and counts decide which blocks
 * readBody expects; readBody then takes box, materials, vertex data, faces, auxiliary records and
 * bones in stored order from the same cursor. Counts are bounded before storage is sized by them.
 * Textures are only noted by name, as negative numbers, until the device objects are created.
 * Material merging comes last, once the indices have passed their checks.
 */
#include <strings.h>

#include <bit>
#include <cstring>

#include "core/file_layer.h"
#include "core/packed_normals.h"
#include "model/mesh.h"
#include "model/model_file_reader.h"

namespace {

constexpr int mesh_bone_name_limit = 255;

float read_mesh_f32(table_cursor& in)
{
    return std::bit_cast<float>(read_u32(in));
}

MeshFloat3 read_mesh_float3(table_cursor& in)
{
    const float x = read_mesh_f32(in);
    const float y = read_mesh_f32(in);
    const float z = read_mesh_f32(in);
    return {x, y, z};
}

void read_mesh_matrix(table_cursor& in, dvMatrix& m)
{
    for (auto& row : m.m) {
        for (float& element : row)
            element = read_mesh_f32(in);
    }
}

// True when `count` records of `size` bytes can still be read; a negative count never fits.
bool mesh_records_fit(const table_cursor& in, int64_t count, size_t size)
{
    // Dividing the bytes left, rather than multiplying the count, can't overflow. With 13 bytes
    // left and records of 4, up to 3 fit.
    return count >= 0 && static_cast<uint64_t>(count) <= in.remaining() / size;
}

// Copies `count` records stored byte for byte as held in memory.
template <typename Record>
bool mesh_read_records(table_cursor& in, int64_t count, std::vector<Record>& out)
{
    if (!mesh_records_fit(in, count, sizeof(Record)))
        return false;
    out.resize(static_cast<size_t>(count));
    const size_t bytes = out.size() * sizeof(Record);
    // An empty vector may have a null data pointer, which memcpy must not be given.
    if (bytes != 0)
        std::memcpy(out.data(), read_bytes(in, bytes), bytes);
    return true;
}

// `count` values of `size` stored bytes each, read one by one.
template <typename Value, typename Read>
bool mesh_read_values(table_cursor& in, int64_t count, size_t size, std::vector<Value>& out, Read read)
{
    if (!mesh_records_fit(in, count, size))
        return false;
    out.resize(static_cast<size_t>(count));
    for (Value& value : out)
        value = read(in);
    return true;
}

// "x.tga" gives "x_NMAP.dds"; a name without a '.' is kept and names no normal map.
bool mesh_normal_map_name(std::string& name)
{
    // Only the last dot counts: "a.b.tga" gives "a.b_NMAP.dds".
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    name.replace(dot, std::string::npos, "_NMAP.dds");
    return true;
}

// The box, positions, normals and bones hold only values a model can have.
bool mesh_in_reach(const dvMesh& mesh)
{
    if (!model_values_in_reach(mesh.boxMin) || !model_values_in_reach(mesh.boxMax))
        return false;
    const auto all_in_reach = [](const auto& list) {
        for (const auto& values : list) {
            if (!model_values_in_reach(values))
                return false;
        }
        return true;
    };
    if (!all_in_reach(mesh.positions) || !all_in_reach(mesh.normals))
        return false;
    for (const MeshBone& bone : mesh.bones) {
        if (!model_values_in_reach(bone.vector) || !all_in_reach(bone.bind.m))
            return false;
    }
    return true;
}

}  // namespace

bool dvMesh::readHeader(table_cursor& in)
{
    if (!read_counted_string(in, name))
        return false;
    flags = read_u32(in);
    vertexCount = read_i32(in);
    uvCount = read_i32(in);
    faceCount = read_i32(in);
    auxCount = read_i32(in);
    animationCount = read_i32(in);
    headerReserved = read_u32(in);
    // The bone count is stored only for skinned meshes, so skinned has to be set before the header
    // is read.
    if (skinned != 0)
        boneCount = read_i32(in);
    // Stored meshes carry no tracks of their own: the animation loader appends from 0. Indexed
    // normals are per vertex, so they cannot also be per face corner.
    const bool bothNormalForms = (flags & MESH_INDEXED_NORMALS) != 0 && (flags & MESH_CORNER_NORMALS) != 0;
    // One test of the cursor covers all the reads above. The bone limit is that of the skinning
    // effect, and readBones sizes its list by this count without a further check.
    return !in.failed && vertexCount >= 0 && uvCount >= 0 && faceCount >= 0 && auxCount >= 0 && animationCount == 0 &&
           boneCount >= 0 && boneCount <= MAX_SKIN_BONES && !bothNormalForms;
}

bool dvMesh::readBody(table_cursor& in, const char* textureOverride)
{
    if (in.failed)
        return false;
    const uint8_t* const start = in.pos;
    boxMin = read_mesh_float3(in);
    boxMax = read_mesh_float3(in);
    // With MESH_NO_MATERIALS set the block is absent, and the cursor already stands at the vertex
    // data.
    if ((flags & MESH_NO_MATERIALS) == 0 && !readMaterials(in, textureOverride))
        return false;
    if (!readVertexData(in))
        return false;
    if (!mesh_read_records(in, faceCount, faces) || !mesh_read_records(in, auxCount, auxRecords))
        return false;
    if (skinned != 0) {
        // Skinned meshes need the scale even when their positions are stored as floats, a case in
        // which readVertexData doesn't set it.
        unpackScale = unpack_scale(boxMin, boxMax);
        if (!readBones(in))
            return false;
        linkBones();
    }
    // These checks must pass before the mesh is used: buildRenderVertices and buildBoneInfluences
    // index arrays with the stored numbers and don't test them again.
    if (in.failed || !indicesInRange() || !mesh_in_reach(*this))
        return false;
    bodySize = static_cast<int32_t>(in.pos - start);
    mergeMaterials();
    return true;
}

// Positions, texture coordinates, normals and skin weights.
bool dvMesh::readVertexData(table_cursor& in)
{
    // A mesh without vertices still stores its texture coordinates, so reading goes on; normals
    // and skin weights are then skipped.
    if (vertexCount == 0) {
        flags |= MESH_NO_VERTICES;
    } else if (isPacked()) {
        if (!mesh_read_values(in, vertexCount, 4, packedPositions, read_u32))
            return false;
        unpackScale = unpack_scale(boxMin, boxMax);
    } else if (!mesh_read_values(in, vertexCount, 12, positions, read_mesh_float3)) {
        return false;
    }
    const auto readUv = [](table_cursor& c) {
        const float u = read_mesh_f32(c);
        return std::array<float, 2>{u, read_mesh_f32(c)};
    };
    if (!mesh_read_values(in, uvCount, 8, uvs, readUv))
        return false;
    if (vertexCount == 0)
        return true;
    // Widened before multiplying: 1,000,000,000 faces would need 3,000,000,000 normals, more than
    // 32 bits signed can hold.
    const int64_t storedNormals = hasCornerNormals() ? 3 * int64_t(faceCount) : vertexCount;
    if (hasIndexedNormals() ? !mesh_read_values(in, vertexCount, 2, normalIndices, read_u16)
                            : !mesh_read_values(in, storedNormals, 12, normals, read_mesh_float3))
        return false;
    if (skinned == 0)
        return true;
    if (!mesh_read_records(in, vertexCount, skinWeights))
        return false;
    for (SkinWeight& weight : skinWeights) {
        // An unused slot is stored as -1. Pointing it at bone 0 lets later code index the bones
        // without a special case; it also means that a skinned mesh with vertices needs at least
        // one bone to pass indicesInRange.
        for (SkinWeight::Slot& slot : weight.slot)
            slot.bone = slot.bone == -1 ? 0 : slot.bone;
    }
    return true;
}

bool dvMesh::readMaterials(table_cursor& in, const char* textureOverride)
{
    materialCount = read_i32(in);
    // Each material is 56 bytes and six length fields at least.
    if (!mesh_records_fit(in, materialCount, sizeof(MeshMaterial) + 4 * material_slot_count))
        return false;
    materials.resize(static_cast<size_t>(materialCount));
    textureNames.resize(static_cast<size_t>(materialCount));
    for (int m = 0; m < materialCount; ++m) {
        MeshMaterial& material = materials[static_cast<size_t>(m)];
        const uint8_t* const bytes = read_bytes(in, sizeof(MeshMaterial));
        if (bytes == nullptr)
            return false;
        std::memcpy(&material, bytes, sizeof(MeshMaterial));
        if (!hasCornerNormals()) {
            material.colour1 = swap_red_blue(material.colour1);
            material.colour2 = swap_red_blue(material.colour2);
            material.colour3 = swap_red_blue(material.colour3);
        }
        for (int slot = 0; slot < material_slot_count; ++slot)
            readTextureSlot(in, m, slot, textureOverride);
        if (in.failed)
            return false;
    }
    return true;
}

// Leaves in the slot either -1 for no texture or a pending number for loadTextures to resolve.
// textureOverride replaces the file to load, while textureNames keeps the stored name.
void dvMesh::readTextureSlot(table_cursor& in, int m, int slot, const char* textureOverride)
{
    MeshMaterial& material = materials[static_cast<size_t>(m)];
    std::array<std::string, material_slot_count>& names = textureNames[static_cast<size_t>(m)];
    std::string text;
    // Overwrites whatever number came in with the copied material bytes.
    material.texture[slot] = -1;
    if (!read_counted_string(in, text))
        return;
    if (text == "NULLSTRING") {
        names[slot].clear();
        if (slot != SLOT_NORMAL_MAP)
            return;
        // Without a normal map of its own, the material tries one named after its diffuse texture,
        // whose slot must have been read by now. The stored diffuse name is used, not the
        // override, and the map is taken only if the file exists.
        names[slot] = names[SLOT_DIFFUSE];
        if (mesh_normal_map_name(names[slot]) && fsmgr_exists(names[slot]))
            material.texture[slot] = pendingTexture(names[slot]);
        return;
    }
    if (!text.empty() && strcasecmp(text.c_str(), "null.bmp") != 0) {
        material.texture[slot] = pendingTexture(textureOverride != nullptr ? textureOverride : text);
        names[slot] = text;
    }
    if (slot == SLOT_SPECULAR)
        material.flags |= MATERIAL_SPECULAR_MAP;
    if (slot == SLOT_ILLUMINATION)
        material.flags |= MATERIAL_ILLUMINATION_MAP;
}

// Enters each file name once, ignoring case, and returns -2 - n for entry n: the first name gives
// -2, the third -4. That keeps clear of -1, which means no texture.
int dvMesh::pendingTexture(const std::string& file)
{
    size_t n = 0;
    while (n < pendingTextures.size() && strcasecmp(pendingTextures[n].c_str(), file.c_str()) != 0)
        ++n;
    if (n == pendingTextures.size())
        pendingTextures.push_back(file);
    return -2 - static_cast<int>(n);
}

bool dvMesh::readBones(table_cursor& in)
{
    bones.resize(static_cast<size_t>(boneCount));
    for (MeshBone& bone : bones) {
        const int32_t nameLength = read_i32(in);
        if (nameLength < 0 || nameLength > mesh_bone_name_limit || in.failed)
            return false;
        const uint8_t* const nameBytes = read_bytes(in, static_cast<size_t>(nameLength));
        if (nameBytes == nullptr)
            return false;
        // The name ends at the first zero byte, or at the stored length when there is none.
        bone.name.assign(reinterpret_cast<const char*>(nameBytes), strnlen(reinterpret_cast<const char*>(nameBytes),
                                                                      static_cast<size_t>(nameLength)));
        // Named matrices of the exporter: read past and dropped. Each is a length and a matrix.
        const int32_t extras = read_i32(in);
        // Each extra takes at least 68 bytes, so a huge count fails here instead of starting the
        // loop.
        if (!mesh_records_fit(in, extras, 4 + 64))
            return false;
        for (int32_t e = 0; e < extras; ++e) {
            const int32_t textLength = read_i32(in);
            if (!mesh_records_fit(in, textLength, 1) || read_bytes(in, static_cast<size_t>(textLength)) == nullptr ||
                read_bytes(in, 64) == nullptr)
                return false;
        }
        bone.parentIndex = read_i32(in);
        bone.childCount = read_i32(in);
        bone.vector = read_mesh_float3(in);
        read_mesh_matrix(in, bone.bind);
        // A parent may come later in the list than its child, so only the range is checked here
        // and the linking waits for linkBones. -1 marks a bone without a parent.
        if (in.failed || bone.parentIndex < -1 || bone.parentIndex >= boneCount)
            return false;
    }
    return true;
}

// Stores pointers into the bones vector, so it must run after the list has its final size, and the
// vector must not be reallocated afterwards. Children are appended, so a second call would enter
// them twice.
void dvMesh::linkBones()
{
    for (MeshBone& bone : bones) {
        bone.parentBone = bone.parentIndex >= 0 ? &bones[static_cast<size_t>(bone.parentIndex)] : nullptr;
        if (bone.parentBone != nullptr)
            bone.parentBone->children.push_back(&bone);
    }
}

// Every face corner, normal and skin weight must name something the mesh holds.
bool dvMesh::indicesInRange() const
{
    for (const MeshFace& face : faces) {
        for (int k = 0; k < 3; ++k) {
            if (face.vertex[k] >= vertexCount || face.uv[k] >= uvCount)
                return false;
        }
        // Without materials any number passes; mergeMaterials leaves such faces out of the draw
        // ranges.
        if (materialCount > 0 && face.material >= materialCount)
            return false;
    }
    for (const uint16_t index : normalIndices) {
        if (index >= packed_normal_count)
            return false;
    }
    for (const SkinWeight& weight : skinWeights) {
        for (const SkinWeight::Slot& slot : weight.slot) {
            // By now -1 has been replaced with 0, so any negative number left is an error in the
            // data.
            if (slot.bone < 0 || slot.bone >= boneCount)
                return false;
        }
    }
    return true;
}

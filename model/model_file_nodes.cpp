/*
 * Reads the node records depth first: matrix, child count, mesh header, mesh body, then the
 * children. The header comes before the cache lookup because the key needs the mesh's name and
 * counts. A cached mesh replaces the stored body, whose bytes are then skipped. A failure unwinds
 * the whole recursion and leaves the nodes made so far linked in the tree for the caller to
 * delete.
 */
#include <bit>
#include <cstdio>
#include <cstdint>
#include <memory>

#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/model_file.h"
#include "model/model_file_reader.h"
#include "render/gfx.h"

namespace {

// Three values are stored per row; the fourth column keeps what identity put there.
void model_file_node_matrix(table_cursor& in, dvMatrix& m)
{
    m.identity();
    for (auto& row : m.m) {
        for (int c = 0; c < 3; ++c)
            row[c] = std::bit_cast<float>(read_u32(in));
    }
}

// Parents write first, so a mesh "GUN" below "HULL" gives "HULL.GUN."; a node without a mesh adds
// just the dot.
void model_file_mesh_path(const dvModel& node, std::string& key)
{
    if (node.parent != nullptr)
        model_file_mesh_path(*node.parent, key);
    if (node.mesh != nullptr)
        key += node.mesh->name;
    key += '.';
}

// Takes the node's mesh from the cache (skipping its stored body) or reads it and caches it.
bool model_file_node_mesh(dvModel& node, std::unique_ptr<dvMesh> fresh, table_cursor& in, const ModelFileReader& reader)
{
    // Lent to the node only so that the key can see its name and counts. fresh still owns it, so
    // the pointer must be replaced or cleared before returning.
    node.mesh = fresh.get();
    const std::string key = mesh_cache_key(node, reader.fileName);
    if (dvMesh* const cached = find_cached_mesh(key)) {
        node.mesh = cached;
        // The skip puts the cursor on the first child's record. On failure the pointer is cleared,
        // since no reference was taken that a later release could give back.
        if (cached->bodySize > 0 && read_bytes(in, static_cast<size_t>(cached->bodySize)) == nullptr) {
            node.mesh = nullptr;
            return false;
        }
    } else {
        node.mesh = nullptr;
        if (!fresh->readBody(in, reader.textureOverride))
            return false;
        // Ownership leaves fresh only after the body was read, so a half-read mesh does not enter
        // the cache.
        node.mesh = fresh.release();
        mesh_cache.emplace_front(key, node.mesh);
    }
    // Both paths take one reference for this node; read later recognises a newly read root mesh by
    // a count of 1.
    node.mesh->addRef();
    return true;
}

}  // namespace

std::string mesh_cache_key(const dvModel& node, const char* fileName)
{
    std::string key = fileName;
    key += ':';
    model_file_mesh_path(node, key);
    char counts[64];
    // The renderer's address, in hexadecimal, keeps meshes read under different renderers apart.
    std::snprintf(counts, sizeof counts, "(%d,%d):%jx", node.mesh != nullptr ? node.mesh->vertexCount : 0,
        node.mesh != nullptr ? node.mesh->faceCount : 0, static_cast<uintmax_t>(reinterpret_cast<uintptr_t>(renderer)));
    return key + counts;
}

bool ModelFileReader::readNode(dvModel& node, table_cursor& in, int level) const
{
    model_file_node_matrix(in, node.nodeMatrix);
    const uint16_t children = read_u16(in);
    // Checked before a child is made, which bounds both the child slots and the depth of
    // recursion: level 30 passes, level 31 is refused.
    if (in.failed || children > model_child_limit || level > model_level_limit)
        return false;
    for (const auto& row : node.nodeMatrix.m) {
        if (!model_values_in_reach(row))
            return false;
    }
    auto fresh = std::make_unique<dvMesh>();
    // Only the root of a skinned file carries the flag while the file is read.
    fresh->skinned = node.skinned ? 1 : 0;
    if (!fresh->readHeader(in) || !model_file_node_mesh(node, std::move(fresh), in, *this))
        return false;
    node.boundsMin = dvVector(node.mesh->boxMin[0], node.mesh->boxMin[1], node.mesh->boxMin[2]);
    node.boundsMax = dvVector(node.mesh->boxMax[0], node.mesh->boxMax[1], node.mesh->boxMax[2]);
    for (int i = 0; i < children; ++i) {
        auto* const child = new dvModel();
        node.children[i] = child;
        node.childAttached[i] = 0;
        // Counted before the child is read, so that a refusal halfway through also deletes this
        // child.
        node.childCount = static_cast<uint16_t>(i + 1);
        child->name = node.name;
        child->parent = &node;
        if (!readNode(*child, in, level + 1))
            return false;
    }
    return true;
}

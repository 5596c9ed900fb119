/*
 * Turns the corner-based faces of a mesh into the indexed vertices and device buffers it is drawn
 * from. Equal materials are folded together and the faces sorted by material, so each material
 * owns one run of triangles; each distinct face corner then becomes one render vertex, and draw
 * ranges and tangents are worked out from the finished indices. Skinned meshes get a second vertex
 * array holding bone numbers and weights. mergeMaterials has to run before buildRenderVertices,
 * which relies on the face order and then frees the faces. Device buffers come last, copied from
 * the arrays built here.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>
#include <unordered_map>

#include "core/packed_normals.h"
#include "model/mesh.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"
#include "render/texture_entry.h"

namespace gpu = platform::gpu;

namespace {

// 16-bit indices reach this many render vertices.
constexpr size_t mesh_max_render_vertices = 65536;

// A face corner as the render vertex search tells corners apart.
struct MeshCornerKey {
    // Vertex number in the upper 16 bits, texture coordinate number in the lower 16: vertex 2 with
    // coordinate 5 gives 0x00020005.
    uint32_t vertexAndUv;
    // Stays zero unless the mesh has per-corner normals; otherwise the vertex number alone settles
    // the normal.
    uint32_t normal[3];

    bool operator==(const MeshCornerKey&) const = default;
};

struct MeshCornerHash {
    size_t operator()(const MeshCornerKey& key) const
    {
        size_t h = key.vertexAndUv;
        for (const uint32_t part : key.normal)
            h = h * 1000003u ^ part;
        return h;
    }
};

// Normals compare as numbers: 0 and -0 are one value.
uint32_t mesh_normal_bits(float value)
{
    return value == 0.0f ? 0u : std::bit_cast<uint32_t>(value);
}

void mesh_normalize3(float v[3])
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector is left as it is, since dividing by its length would give NaN.
    if (length > 0.0f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

// The tiling of the second coordinates for a mesh of size s: 20 gives 10, 40000 gives 20.
float mesh_tiling_factor(float meshSize)
{
    const float factor = (meshSize - 20.0f) * 10.0f / 39980.0f + 10.0f;
    // Written as a negated test so that a NaN size also ends up at 1.
    if (!(factor >= 1.0f))
        return 1.0f;
    // Drops the fraction, so the texture repeats a whole number of times: size 10015 gives 2.5 +
    // 10 = 12.5, hence 12.
    return std::trunc(std::min(factor, 1.0e6f));
}

dvVector mesh_point(const float p[3])
{
    return dvVector(p[0], p[1], p[2]);
}

// Some unit vector at right angles to n, for a corner whose texture coordinates give no tangent.
dvVector mesh_fallback_tangent(const dvVector& n)
{
    // An axis almost parallel to n would leave next to nothing after the projection below. For n =
    // (1, 0, 0) the y axis is taken and comes through unchanged.
    const dvVector axis = std::fabs(n.x) < 0.9f ? dvVector(1.0f, 0.0f, 0.0f) : dvVector(0.0f, 1.0f, 0.0f);
    dvVector t = axis - n * n.dot(axis);
    // A NaN normal gives a NaN length, which fails this test too, and the plain axis is returned.
    if (!(t.length() > 0.0f))
        return axis;
    t.normalize();
    return t;
}

bool mesh_finite3(const dvVector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// Folds equal materials into the first of each kind, renumbers the faces and sorts them by
// material. For materials A, B, A, C, remap is 0, 1, 0, 3 and kept is 0, 1, 3, so a face of
// material 3 becomes material 2. Leaves one draw range per remaining material, with only its
// triangle count filled in.
void dvMesh::mergeMaterials()
{
    std::vector<int> remap(static_cast<size_t>(materialCount));
    std::vector<int> kept;
    for (int i = 0; i < materialCount; ++i) {
        int j = 0;
        // The scan has no bound of its own: it ends at j == i at the latest, which needs
        // material_equal to hold between a material and itself.
        while (!material_equal(materials[static_cast<size_t>(j)], materials[static_cast<size_t>(i)]))
            ++j;
        remap[static_cast<size_t>(i)] = j;
        if (j == i)
            kept.push_back(i);
    }
    if (static_cast<int>(kept.size()) < materialCount) {
        // A mesh built in memory holds loaded textures, whose references follow the copies; the
        // slots of a mesh read from a file are not loaded yet.
        const bool loaded = renderer != nullptr;
        std::vector<MeshMaterial> merged;
        for (const int k : kept) {
            merged.push_back(materials[static_cast<size_t>(k)]);
            // References for the copies are taken before the old ones are released further down;
            // the other way round, a texture could lose its last reference in between.
            for (const int32_t texture : merged.back().texture) {
                if (loaded && texture >= 0)
                    renderer->addTextureRef(texture);
            }
        }
        for (MeshFace& face : faces) {
            // A number beyond the material list is kept as it is. It also lies beyond the shorter
            // merged list, so the face is still left out of the counts below.
            if (face.material >= remap.size())
                continue;
            const int target = remap[face.material];
            // kept is in ascending order, so a binary search gives the new number.
            face.material = static_cast<uint16_t>(std::lower_bound(kept.begin(), kept.end(), target) - kept.begin());
        }
        for (const MeshMaterial& material : materials) {
            for (const int32_t texture : material.texture) {
                if (loaded && texture >= 0)
                    renderer->releaseTexture(texture);
            }
        }
        materials = std::move(merged);
        materialCount = static_cast<int32_t>(materials.size());
    }
    if (faceCount > 0) {
        // Face numbers are sorted rather than the faces themselves, so that the corner normals,
        // stored at 3 * f to 3 * f + 2, can be moved along with their face. The sort is stable:
        // faces of one material keep their order.
        std::vector<int> order(faces.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            return static_cast<int16_t>(faces[static_cast<size_t>(a)].material) <
                   static_cast<int16_t>(faces[static_cast<size_t>(b)].material);
        });
        std::vector<MeshFace> sortedFaces;
        std::vector<MeshFloat3> sortedNormals;
        for (const int f : order) {
            sortedFaces.push_back(faces[static_cast<size_t>(f)]);
            if (hasCornerNormals()) {
                for (int k = 0; k < 3; ++k)
                    sortedNormals.push_back(normals[static_cast<size_t>(3 * f + k)]);
            }
        }
        faces = std::move(sortedFaces);
        if (hasCornerNormals())
            normals = std::move(sortedNormals);
    }
    drawRanges.assign(static_cast<size_t>(materialCount), DrawRange{});
    for (const MeshFace& face : faces) {
        if (face.material < materialCount)
            ++drawRanges[face.material].triangleCount;
    }
}

// Gives every distinct combination of vertex, texture coordinate and corner normal one render
// vertex, and fills the index list in face order. Returns false when 16-bit indices can't reach
// all of them.
bool dvMesh::buildRenderVertices(float meshSize)
{
    // The faces and texture coordinates are gone after the first successful run, so a repeated
    // call must stop here.
    if (!renderVertices.empty() || !indices.empty())
        return true;
    std::unordered_map<MeshCornerKey, uint16_t, MeshCornerHash> corners;
    std::vector<int> cornerOf;  // per render vertex: the face corner it was made from
    indices.resize(faces.size() * 3);
    for (size_t f = 0; f < faces.size(); ++f) {
        for (int k = 0; k < 3; ++k) {
            const size_t corner = 3 * f + static_cast<size_t>(k);
            MeshCornerKey key{uint32_t(faces[f].vertex[k]) << 16 | faces[f].uv[k], {0, 0, 0}};
            bool comparable = true;
            if (hasCornerNormals()) {
                const MeshFloat3& n = normals[corner];
                for (int c = 0; c < 3; ++c)
                    key.normal[c] = mesh_normal_bits(n[static_cast<size_t>(c)]);
                // A normal that is not a number equals nothing, not even itself.
                comparable = !std::isnan(n[0]) && !std::isnan(n[1]) && !std::isnan(n[2]);
            }
            // A corner with a NaN normal is neither looked up nor entered in the map, so it gets a
            // vertex of its own.
            const auto found = comparable ? corners.find(key) : corners.end();
            if (found != corners.end()) {
                indices[corner] = found->second;
                continue;
            }
            // The last vertex made has number 65535, the highest an index can hold. Clearing the
            // indices keeps the test at the top from taking the half-filled list for a finished
            // mesh.
            if (cornerOf.size() == mesh_max_render_vertices) {
                indices.clear();
                return false;
            }
            const auto made = static_cast<uint16_t>(cornerOf.size());
            cornerOf.push_back(static_cast<int>(corner));
            if (comparable)
                corners.emplace(key, made);
            indices[corner] = made;
        }
    }
    // Must come before the source arrays are freed: it reads faces, texture coordinates and
    // normals through the corner numbers.
    fillRenderVertices(cornerOf, meshSize);
    uvs = {};
    if (skinned == 0) {
        normals = {};
        normalIndices = {};
    }
    faces = {};
    setDrawRanges();
    computeTangents();
    if (skinned != 0) {
        fillSkinnedVertices();
        animation.appliedTrack = -1;
        buildBoneInfluences();
    }
    for (DrawRange& range : drawRanges)
        range.ownBuffers = 0;
    return true;
}

void dvMesh::fillRenderVertices(const std::vector<int>& cornerOf, float meshSize)
{
    const float tiling = mesh_tiling_factor(meshSize);
    renderVertexCount = static_cast<int32_t>(cornerOf.size());
    triangleCount = faceCount;
    renderVertices.resize(cornerOf.size());
    renderToSource.resize(cornerOf.size());
    for (size_t i = 0; i < cornerOf.size(); ++i) {
        // Corner 7 is corner 1 of face 2, as 7 / 3 = 2 and 7 % 3 = 1.
        const size_t corner = static_cast<size_t>(cornerOf[i]);
        const MeshFace& face = faces[corner / 3];
        const int k = static_cast<int>(corner % 3);
        const int source = face.vertex[k];
        RenderVertex& out = renderVertices[i];
        renderToSource[i] = static_cast<uint16_t>(source);
        const MeshFloat3 position = storedPosition(source);
        std::copy(position.begin(), position.end(), out.position);
        MeshFloat3 normal;
        // Normals come in three forms: a table number per vertex, a vector per face corner, or a
        // vector per vertex.
        if (hasIndexedNormals()) {
            const PackedNormal& entry = packed_normal(normalIndices[static_cast<size_t>(source)]);
            normal = {entry.x, entry.y, entry.z};
        } else {
            normal = normals[hasCornerNormals() ? corner : static_cast<size_t>(source)];
        }
        std::copy(normal.begin(), normal.end(), out.normal);
        mesh_normalize3(out.normal);
        const std::array<float, 2>& uv = uvs[face.uv[k]];
        out.u = uv[0];
        // The stored v runs the other way: 0.25 becomes 0.75. The second coordinates are scaled
        // from the flipped value.
        out.v = 1.0f - uv[1];
        out.u2 = out.u * tiling;
        out.v2 = out.v * tiling;
    }
}

// Lays the ranges end to end in the index list, which holds only because mergeMaterials sorted the
// faces. Triangle counts 2, 0, 3 put the first range at index 0 and the third at index 6.
void dvMesh::setDrawRanges()
{
    int32_t first = 0;
    for (DrawRange& range : drawRanges) {
        // An empty range has no lowest or highest index to dereference.
        if (range.triangleCount == 0)
            continue;
        range.firstIndex = first;
        const auto begin = indices.begin() + first;
        const auto [lowest, highest] = std::minmax_element(begin, begin + 3 * range.triangleCount);
        range.lowestVertex = *lowest;
        // Both ends count: lowest 4 and highest 9 span 6 vertices.
        range.vertexSpan = *highest - *lowest + 1;
        first += 3 * range.triangleCount;
    }
}

// Adds up two texture directions per vertex over the triangles that share it, then makes the first
// perpendicular to the normal and of unit length. The second serves only to pick the sign.
void dvMesh::computeTangents()
{
    std::vector<dvVector> first(renderVertices.size(), dvVector(0.0f, 0.0f, 0.0f));
    std::vector<dvVector> second(renderVertices.size(), dvVector(0.0f, 0.0f, 0.0f));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const RenderVertex& p = renderVertices[indices[t]];
        const RenderVertex& q = renderVertices[indices[t + 1]];
        const RenderVertex& r = renderVertices[indices[t + 2]];
        const dvVector e1 = mesh_point(q.position) - mesh_point(p.position);
        const dvVector e2 = mesh_point(r.position) - mesh_point(p.position);
        const float du1 = q.u - p.u;
        const float du2 = r.u - p.u;
        const float dv1 = q.v - p.v;
        const float dv2 = r.v - p.v;
        const float area = dv1 * du2 - dv2 * du1;
        // Degenerate texture coordinates say nothing about the tangent: the triangle adds nothing.
        if (area == 0.0f || !std::isfinite(1.0f / area))
            continue;
        const float scale = 1.0f / area;
        // With e1 = (1, 0, 0) along u and e2 = (0, 1, 0) along v, area is -1, a comes out as e2
        // and b as e1: a points the way v grows, b the way u grows.
        const dvVector a = (e1 * du2 - e2 * du1) * scale;
        const dvVector b = (e2 * dv1 - e1 * dv2) * scale;
        for (size_t c = 0; c < 3; ++c) {
            first[indices[t + c]] += a;
            second[indices[t + c]] += b;
        }
    }
    for (size_t i = 0; i < renderVertices.size(); ++i) {
        RenderVertex& vertex = renderVertices[i];
        const dvVector n = mesh_point(vertex.normal);
        dvVector t = first[i] - n * n.dot(first[i]);
        if (t.length() > 0.0f && mesh_finite3(t))
            t.normalize();
        // After normalising, the length is about 1, so 0.5 cleanly separates a usable tangent from
        // a sum that cancelled out or overflowed.
        if (!(t.length() > 0.5f) || !mesh_finite3(t))
            t = mesh_fallback_tangent(n);
        // Mirrored texture coordinates turn the tangent round; dividing by 1 or -1 only changes
        // its direction.
        const float sign = n.cross(first[i]).dot(second[i]) < 0.0f ? -1.0f : 1.0f;
        vertex.tangent[0] = t.x / sign;
        vertex.tangent[1] = t.y / sign;
        vertex.tangent[2] = t.z / sign;
    }
}

void dvMesh::fillSkinnedVertices()
{
    skinnedVertices.resize(renderVertices.size());
    for (size_t i = 0; i < renderVertices.size(); ++i) {
        const RenderVertex& vertex = renderVertices[i];
        SkinnedVertex& out = skinnedVertices[i];
        std::copy(std::begin(vertex.position), std::end(vertex.position), out.position);
        std::copy(std::begin(vertex.normal), std::end(vertex.normal), out.normal);
        out.u = vertex.u;
        out.v = vertex.v;
        // Weights are stored per source vertex, and several render vertices may share one, so
        // renderToSource leads back to it.
        const SkinWeight& weight = skinWeights[renderToSource[i]];
        for (int s = 0; s < 4; ++s) {
            out.bones[s] = static_cast<float>(weight.slot[s].bone);
            out.weights[s] = weight.slot[s].weight;
        }
    }
}

// Builds the reverse of skinWeights: for each bone, the source vertices that name it, with
// influenceWeights running parallel to influences. All four slots are entered, zero weights
// included, so one vertex can appear more than once under a bone.
void dvMesh::buildBoneInfluences()
{
    for (MeshBone& bone : bones) {
        bone.influences.clear();
        bone.influenceWeights.clear();
    }
    for (size_t v = 0; v < skinWeights.size(); ++v) {
        for (const SkinWeight::Slot& slot : skinWeights[v].slot) {
            MeshBone& bone = bones[static_cast<size_t>(slot.bone)];
            bone.influences.push_back(static_cast<int32_t>(v));
            bone.influenceWeights.push_back(slot.weight);
        }
    }
}

void dvMesh::createDeviceObjects()
{
    // Without a renderer the flag stays unset, so a later call can still do the work. Once it is
    // set, further calls do nothing; build the render vertices first, or no buffers are made.
    if (deviceObjectsMade || renderer == nullptr)
        return;
    deviceObjectsMade = true;
    loadTextures();
    if (!renderVertices.empty())
        makeBuffers();
}

void dvMesh::loadTextures()
{
    for (MeshMaterial& material : materials) {
        for (int32_t& texture : material.texture) {
            // Undoes the numbering of pendingTexture: -2 stands for entry 0, -4 for entry 2. A
            // value of -1 means no texture and is left alone.
            if (texture <= -2)
                texture = renderer->loadTexture(pendingTextures[static_cast<size_t>(-2 - texture)].c_str(), 0, TEX_DEFERRED, 0, 0);
        }
    }
    pendingTextures = {};
}

// A skinned mesh is always drawn by the skinning effect, which reads the 64-byte vertices, with
// or without tracks.
void dvMesh::makeBuffers()
{
    indexBuffer = renderer->createIndexBuffer(3 * triangleCount);
    // A mesh with tracks has its vertices rewritten as its pose changes, hence the dynamic buffer.
    const bool tracks = animation.trackCapacity() > 0;
    if (skinned != 0)
        vertexBuffer = renderer->createVertexBuffer(renderVertexCount, GFXVERTEXNONE, gpu::usage_writeonly,
            sizeof(SkinnedVertex));
    else
        vertexBuffer = renderer->createVertexBuffer(renderVertexCount, GFXVERTEXN3B,
            tracks ? gpu::usage_dynamic | gpu::usage_writeonly : gpu::usage_writeonly, sizeof(RenderVertex));
    if (void* const memory = renderer->lockVertexBuffer(vertexBuffer, 0, renderVertexCount, 0, true)) {
        if (skinned != 0)
            std::memcpy(memory, skinnedVertices.data(), skinnedVertices.size() * sizeof(SkinnedVertex));
        else
            std::memcpy(memory, renderVertices.data(), renderVertices.size() * sizeof(RenderVertex));
    }
    if (void* const memory = renderer->lockIndexBuffer(indexBuffer, 0, 3 * triangleCount))
        std::memcpy(memory, indices.data(), indices.size() * sizeof(uint16_t));
    renderer->unlockVertexBuffer(vertexBuffer);
    renderer->unlockIndexBuffer(indexBuffer);
}

/*
 * Looks after the lifetime of shared meshes and converts small stored formats. A mesh is deleted
 * when `release` brings its count below one: it leaves `mesh_cache` first, and the destructor then
 * hands its textures and buffers back to the renderer. Packing and unpacking agree on 2047 steps
 * for x and y and 1023 for z across a box, so a packed position means something only together with
 * the box it was made from.
 */
#include "model/mesh.h"

#include <strings.h>

#include <cmath>
#include <cstring>

#include "render/engine_log.h"
#include "render/gfx.h"

std::list<std::pair<std::string, dvMesh*>> mesh_cache;

namespace {

constexpr int mesh_counted_string_limit = 260;

// The packed code of one axis: floor(steps x (value - low) / extent), kept inside the field so
// that a value outside the box cannot spill into the next axis.
uint32_t mesh_pack_axis(float value, float low, float high, uint32_t steps)
{
    const float extent = std::fabs(low - high);
    // A box that is flat along this axis leaves nothing to divide by, so the code is 0, which
    // unpacks to the low side.
    if (!(extent > 0.0f))
        return 0;
    // Rounding is downward: in a box from 0 to 10 with 2047 steps, 5 gives floor(1023.5) = 1023,
    // which unpacks to about 4.998.
    const float q = std::floor(float(steps) * (value - low) / extent);
    // The negated test also catches a NaN, which must not reach the integer cast below.
    if (!(q > 0.0f))
        return 0;
    return q >= float(steps) ? steps : static_cast<uint32_t>(q);
}

}  // namespace

MeshFloat3 unpack_scale(const MeshFloat3& boxMin, const MeshFloat3& boxMax)
{
    return {std::fabs(boxMin[0] - boxMax[0]) / 2047.0f, std::fabs(boxMin[1] - boxMax[1]) / 2047.0f,
        std::fabs(boxMin[2] - boxMax[2]) / 1023.0f};
}

MeshFloat3 unpack_position(uint32_t packed, const MeshFloat3& scale, const MeshFloat3& origin)
{
    return {float((packed >> 21) & 0x7FF) * scale[0] + origin[0], float((packed >> 10) & 0x7FF) * scale[1] + origin[1],
        float(packed & 0x3FF) * scale[2] + origin[2]};
}

uint32_t pack_position(const MeshFloat3& p, const MeshFloat3& boxMin, const MeshFloat3& boxMax)
{
    return mesh_pack_axis(p[0], boxMin[0], boxMax[0], 2047) << 21 | mesh_pack_axis(p[1], boxMin[1], boxMax[1], 2047) << 10 |
           mesh_pack_axis(p[2], boxMin[2], boxMax[2], 1023);
}

uint32_t swap_red_blue(uint32_t colour)
{
    return (colour & 0x0000FF00u) | (colour & 0xFFu) << 16 | (colour >> 16 & 0xFFu);
}

bool material_equal(const MeshMaterial& a, const MeshMaterial& b)
{
    // The raw bytes are compared, reserved ones included, so the texture handles must match as
    // well.
    return std::memcmp(&a, &b, sizeof(MeshMaterial)) == 0;
}

dvMesh::dvMesh() = default;

dvMesh::~dvMesh()
{
    releaseDeviceObjects();
    if (refCount != 0)
        engine_log.write(("Deleting mesh " + name + " while references still exist").c_str());
}

void dvMesh::releaseDeviceObjects()
{
    if (renderer == nullptr)
        return;
    for (const MeshMaterial& material : materials) {
        for (const int32_t texture : material.texture) {
            if (texture >= 0)
                renderer->releaseTexture(texture);
        }
    }
    if (indexBuffer >= 0)
        renderer->releaseIndexBuffer(indexBuffer);
    if (vertexBuffer >= 0)
        renderer->releaseVertexBuffer(vertexBuffer);
}

int dvMesh::release()
{
    --refCount;
    if (refCount >= 1)
        return refCount;
    // The entry goes before the mesh does, because the list holds plain pointers and a later
    // lookup would return a deleted mesh. It is matched by address, not by key.
    for (auto entry = mesh_cache.begin(); entry != mesh_cache.end(); ++entry) {
        if (entry->second == this) {
            mesh_cache.erase(entry);
            break;
        }
    }
    // Once 0 is returned the object no longer exists, so the caller must drop its pointer.
    delete this;
    return 0;
}

MeshFloat3 dvMesh::storedPosition(int i) const
{
    if (isPacked())
        return unpack_position(packedPositions[static_cast<size_t>(i)], unpackScale, boxMin);
    return positions[static_cast<size_t>(i)];
}

dvMesh* find_cached_mesh(const std::string& key)
{
    for (const auto& [cachedKey, mesh] : mesh_cache) {
        if (strcasecmp(cachedKey.c_str(), key.c_str()) == 0)
            return mesh;
    }
    return nullptr;
}

bool read_counted_string(table_cursor& in, std::string& text)
{
    const int32_t length = read_i32(in);
    if (in.failed)
        return false;
    if (length < 1 || length > mesh_counted_string_limit) {
        text = "NULLSTRING";
        return true;
    }
    const uint8_t* const bytes = read_bytes(in, static_cast<size_t>(length));
    if (bytes == nullptr)
        return false;
    const void* const zero = std::memchr(bytes, 0, static_cast<size_t>(length));
    const size_t used = zero != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes)
                                        : static_cast<size_t>(length);
    text.assign(reinterpret_cast<const char*>(bytes), used);
    return true;
}

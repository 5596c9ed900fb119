/*
 * Grows a tree of points and turns it into camera-independent textured quads. Nodes are added
 * first; write then makes any buffer that is absent and fills the vertices, and draw submits what
 * the last successful write left. The two share vertexCount, where 0 means nothing to draw.
 * Buffers are sized from the segment count when they are made, so the tree must be fully grown
 * before the first write.
 */
#include "effects/ribbon_tree.h"

#include <cstddef>

#include "effects/particle_system_list.h"
#include "platform/gpu/device.h"
#include "platform/gpu/device_types.h"

namespace {

namespace gpu = platform::gpu;

constexpr uint32_t ribbon_fvf = gpu::fvf_xyz | gpu::fvf_diffuse | gpu::fvf_tex1;

// Across the segment within the x-y plane; a segment along z has no such direction, so it is
// widened along x.
dvVector ribbon_side(const dvVector& from, const dvVector& to, float halfWidth)
{
    // The segment's direction turned a quarter in x-y: a segment (3, 4, z) gives (-4, 3, 0), which
    // at half width 0.5 becomes (-0.4, 0.3, 0).
    dvVector side(-(to.y - from.y), to.x - from.x, 0.0f);
    if (side.lengthSquared() == 0.0f)
        return dvVector(halfWidth, 0.0f, 0.0f);
    side.normalize();
    return side * halfWidth;
}

void ribbon_corner(ParticleQuadVertex& out, const dvVector& at, float u, float v, uint32_t colour)
{
    out = {at.x, at.y, at.z, colour, u, v};
}

template <class Buffer>
void ribbon_release(Buffer*& buffer)
{
    if (buffer != nullptr)
        buffer->release();
    // Null marks the buffer as absent, so a second release does nothing and makeBuffers creates a
    // new one.
    buffer = nullptr;
}

}  // namespace

RibbonTree::~RibbonTree()
{
    clear();
}

int RibbonTree::add(const dvVector& at, int parent)
{
    // At 4000 nodes there are 3999 quads and 15996 vertices, well inside a 16-bit index.
    if (full())
        return -1;
    nodes.push_back(RibbonNode{at, at, parent});
    return static_cast<int>(nodes.size()) - 1;
}

void RibbonTree::clear()
{
    nodes.clear();
    ribbon_release(vertexBuffer);
    ribbon_release(indexBuffer);
    vertexCount = 0;
    indexCount = 0;
}

void RibbonTree::releaseVertexBuffer()
{
    // The vertexCount stays as it was, so a write must come before the next draw.
    ribbon_release(vertexBuffer);
}

bool RibbonTree::makeBuffers()
{
    gpu::Device* const device = particle_device();
    if (device == nullptr)
        return false;
    const auto quads = static_cast<uint32_t>(segments());
    if (vertexBuffer == nullptr &&
        gpu::failed(device->create_vertex_buffer(quads * 4 * sizeof(ParticleQuadVertex),
            gpu::usage_dynamic | gpu::usage_writeonly, ribbon_fvf, gpu::pool_default, &vertexBuffer))) {
        vertexBuffer = nullptr;
        return false;
    }
    // The indices depend only on the number of quads, so a surviving buffer needs no refill.
    if (indexBuffer != nullptr)
        return true;
    void* data = nullptr;
    if (gpu::failed(device->create_index_buffer(
            quads * 6 * sizeof(uint16_t), gpu::usage_writeonly, gpu::fmt_index16, gpu::pool_managed, &indexBuffer))) {
        indexBuffer = nullptr;
        return false;
    }
    if (gpu::failed(indexBuffer->lock(0, 0, &data, 0))) {
        // Dropped so that the next call does not take an unfilled buffer for a finished one.
        ribbon_release(indexBuffer);
        return false;
    }
    auto* const indices = static_cast<uint16_t*>(data);
    for (uint32_t quad = 0; quad < quads; ++quad) {
        const auto v = static_cast<uint16_t>(quad * 4);
        // Two triangles sharing the diagonal; quad 1 gives 4, 5, 6 and 4, 6, 7.
        const uint16_t corners[6] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2), v,
            static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3)};
        for (int k = 0; k < 6; ++k)
            indices[quad * 6 + k] = corners[k];
    }
    indexBuffer->unlock();
    indexCount = static_cast<int>(quads * 6);
    return true;
}

void RibbonTree::write(const RibbonLook& look)
{
    // Zeroed before the early returns, so a failed write leaves draw nothing to submit.
    vertexCount = 0;
    if (segments() == 0 || !makeBuffers())
        return;
    void* data = nullptr;
    // Discard suits a buffer whose quads are all rewritten below.
    if (gpu::failed(vertexBuffer->lock(0, 0, &data, gpu::lock_discard)))
        return;
    auto* const out = static_cast<ParticleQuadVertex*>(data);
    // The root has no segment, so node i fills quad i - 1, and every later node needs a valid
    // parent index.
    for (size_t i = 1; i < nodes.size(); ++i) {
        const dvVector& c = nodes[i].position;
        const dvVector& p = nodes[static_cast<size_t>(nodes[i].parent)].position;
        const dvVector side = ribbon_side(p, c, look.halfWidth);
        ParticleQuadVertex* const quad = out + (i - 1) * 4;
        ribbon_corner(quad[0], c - side, 0.0f, look.childV, look.colour);
        ribbon_corner(quad[1], c + side, 1.0f, look.childV, look.colour);
        ribbon_corner(quad[2], p + side, 1.0f, look.parentV, look.colour);
        ribbon_corner(quad[3], p - side, 0.0f, look.parentV, look.colour);
    }
    vertexBuffer->unlock();
    vertexCount = segments() * 4;
}

void RibbonTree::draw() const
{
    gpu::Device* const device = particle_device();
    if (device == nullptr || vertexCount == 0)
        return;
    device->set_indices(indexBuffer);
    device->set_stream_source(0, vertexBuffer, 0, sizeof(ParticleQuadVertex));
    device->set_vertex_shader(nullptr);
    device->set_fvf(ribbon_fvf);
    device->draw_indexed_primitive(gpu::pt_trianglelist, 0, 0, static_cast<uint32_t>(vertexCount), 0,
        static_cast<uint32_t>(indexCount / 3));
}

// Vertex and index buffer tables, draw calls, the quad queue and debug lines.
#include "render/gfx_d3d.h"

#include <iterator>
#include <span>

namespace gpu = platform::gpu;

namespace {

// Indexed by vertex type, so the order of the entries is the numbering: inserting one shifts the
// format of each later type. A 0 means the type has no fixed-function format; types 9 and 11 are
// such entries.
constexpr uint32_t vertex_type_fvf[gfx_vertex_type_count] = {
    gpu::fvf_xyz | gpu::fvf_diffuse,
    gpu::fvf_xyz | gpu::fvf_diffuse | gpu::fvf_tex1,
    gpu::fvf_xyz | gpu::fvf_diffuse | gpu::fvf_tex2,
    gpu::fvf_xyz | gpu::fvf_normal | gpu::fvf_tex1,
    gpu::fvf_xyz | gpu::fvf_normal | gpu::fvf_tex2,
    gpu::fvf_xyzrhw | gpu::fvf_diffuse,
    gpu::fvf_xyzrhw | gpu::fvf_diffuse | gpu::fvf_tex1,
    gpu::fvf_xyz | gpu::fvf_normal | gpu::fvf_diffuse | gpu::fvf_tex2,
    gpu::fvf_xyz | gpu::fvf_normal | gpu::fvf_tex3 | gpu::fvf_texcoord_size4(1) | gpu::fvf_texcoord_size4(2),
    0,
    gpu::fvf_xyz | gpu::fvf_normal | gpu::fvf_tex3 | gpu::fvf_texcoord_size3(2),
    0,
};

// The size of a shader-declared vertex of type 9.
constexpr int declared_vertex_size = 68;
// Ends of world lines held before the held ones are drawn and holding starts again: a map
// frame's grid and markers fit.
constexpr size_t held_world_line_ends = 8192;

// Guards the lookup in vertex_type_fvf, which does no bounds check of its own.
bool valid_vertex_type(int type)
{
    return type >= 0 && type < gfx_vertex_type_count;
}

// The highest empty slot, else a new one at the end.
template <typename Record>
int free_slot(std::vector<std::unique_ptr<Record>>& table)
{
    // Released slots are reused, so a handle kept after release may later name a different buffer.
    // With slots 0 and 1 empty and 2 in use, the scan from the end returns 1.
    for (int i = static_cast<int>(table.size()) - 1; i >= 0; --i) {
        if (table[i] == nullptr)
            return i;
    }
    // Growing the vector moves only the owning pointers, not the records, so a record pointer
    // taken earlier stays good until its handle is released.
    table.emplace_back();
    return static_cast<int>(table.size()) - 1;
}

// Gives null both for a handle outside the table, including the -1 of a failed create, and for a
// slot that was released. Callers therefore need only one null test for each kind of bad handle.
template <typename Record>
Record* record_at(const std::vector<std::unique_ptr<Record>>& table, int handle)
{
    if (handle < 0 || handle >= static_cast<int>(table.size()))
        return nullptr;
    return table[handle].get();
}

// Layout handed straight to the device by drawTexturedTriangle. Field order must match the
// position, diffuse, one-texture-coordinate order that the vertex format describes.
struct TexturedVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// 12 bytes of position, 4 of colour and 8 of texture coordinates. The struct's size is also passed
// as the stride, so padding or a new field would make the device read the vertices wrongly.
static_assert(sizeof(TexturedVertex) == 24);

void copy_point(float out[3], const dvVector& v)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

}  // namespace

// Out-of-range types give 0, the same answer as types that have no format, so 0 alone doesn't tell
// the two apart.
uint32_t gfx_vertex_fvf(int type)
{
    return valid_vertex_type(type) ? vertex_type_fvf[type] : 0;
}

// Bytes per vertex, worked out from the format flags. Type 0, for example, is 12 bytes of position
// plus 4 of diffuse colour, 16 in all. The declared type is answered first because its format is 0
// and carries no layout to measure.
int gfx_vertex_size(int type)
{
    if (type == GFXVERTEXDECL)
        return declared_vertex_size;
    return static_cast<int>(gpu::fvf_vertex_size(gfx_vertex_fvf(type)));
}

VertexBufferRecord* GfxD3D::vertexRecord(int handle) const
{
    return record_at(vertexBuffers, handle);
}

IndexBufferRecord* GfxD3D::indexRecord(int handle) const
{
    return record_at(indexBuffers, handle);
}

// A type without a size (11) needs the caller's stride; without one nothing is made.
int GfxD3D::createVertexBuffer(int vertexCount, int vertexType, uint32_t usage, int stride)
{
    // Nothing has been allocated yet at this test, and the slot is taken only after the device has
    // made the buffer, so each failure path leaves the table as it was.
    if (vertexCount <= 0 || !valid_vertex_type(vertexType) || device == nullptr)
        return -1;
    // A nonzero stride from the caller wins over the type's own size. With 0, 100 vertices of type
    // 1 take 24 bytes each and the buffer is 2400 bytes long.
    const int recordStride = stride != 0 ? stride : gfx_vertex_size(vertexType);
    if (recordStride <= 0)
        return -1;
    // Direct3D refuses dynamic usage in the managed pool, so dynamic buffers go to the default
    // pool. That pool doesn't survive a device reset, which is why releaseDynamicBuffers and the
    // recreate methods exist; managed buffers need neither.
    const uint32_t pool = (usage & gpu::usage_dynamic) != 0 ? gpu::pool_default : gpu::pool_managed;
    gpu::VertexBuffer* buffer = nullptr;
    const gpu::Result result = device->create_vertex_buffer(static_cast<uint32_t>(vertexCount * recordStride),
        usage, gfx_vertex_fvf(vertexType), pool, &buffer);
    if (gpu::failed(result)) {
        setLastError(result);
        return -1;
    }
    // The record keeps everything needed to build the buffer again: type, count, stride and usage.
    // recreateDynamicVertexBuffers relies on these fields alone.
    auto record = std::make_unique<VertexBufferRecord>();
    record->buffer = buffer;
    record->vertexType = vertexType;
    record->vertexCount = vertexCount;
    record->stride = recordStride;
    record->usage = usage;
    const int slot = free_slot(vertexBuffers);
    record->handle = slot;
    vertexBuffers[slot] = std::move(record);
    return slot;
}

// Returns 0 on success and -1 for a handle that names no record, so releasing the same handle
// twice is reported as long as the slot hasn't been reused.
int GfxD3D::releaseVertexBuffer(int vertexBuffer)
{
    VertexBufferRecord* const record = vertexRecord(vertexBuffer);
    if (record == nullptr)
        return -1;
    // The buffer is null for a dynamic record between releaseDynamicBuffers and a successful
    // recreation; the record can still be released then.
    if (record->buffer != nullptr)
        record->buffer->release();
    // The slot is emptied but not erased, since erasing would shift the later records and change
    // their handles.
    vertexBuffers[vertexBuffer].reset();
    return 0;
}

// Returns a pointer to vertex number first, or null on failure, and each successful lock must be
// paired with unlockVertexBuffer. The range is given in vertices and turned into bytes with the
// record's stride: first 10 at stride 24 starts at byte 240. The end of the range isn't compared
// with vertexCount here.
void* GfxD3D::lockVertexBuffer(int vertexBuffer, int first, int count, uint32_t lockFlags, bool discard)
{
    VertexBufferRecord* const record = vertexRecord(vertexBuffer);
    if (record == nullptr || record->buffer == nullptr || first < 0 || count < 0)
        return nullptr;
    // Direct3D accepts the discard flag only on dynamic buffers, so a request to discard is
    // ignored for the others. Discarding gives up the old contents, so the caller must rewrite
    // whatever it goes on to draw.
    if ((record->usage & gpu::usage_dynamic) != 0 && discard)
        lockFlags |= gpu::lock_discard;
    void* data = nullptr;
    const gpu::Result result = record->buffer->lock(static_cast<uint32_t>(first * record->stride),
        static_cast<uint32_t>(count * record->stride), &data, lockFlags);
    if (gpu::failed(result)) {
        setLastError(result);
        return nullptr;
    }
    return data;
}

void GfxD3D::unlockVertexBuffer(int vertexBuffer)
{
    VertexBufferRecord* const record = vertexRecord(vertexBuffer);
    if (record != nullptr && record->buffer != nullptr)
        record->buffer->unlock();
}

// Answers from the record, not the device, so the count is still right while a dynamic buffer is
// released. An unknown handle counts 0.
int GfxD3D::vertexBufferCount(int vertexBuffer) const
{
    const VertexBufferRecord* const record = vertexRecord(vertexBuffer);
    return record != nullptr ? record->vertexCount : 0;
}

int GfxD3D::vertexBufferType(int vertexBuffer) const
{
    const VertexBufferRecord* const record = vertexRecord(vertexBuffer);
    return record != nullptr ? record->vertexType : GFXVERTEXNONE;
}

int GfxD3D::createIndexBuffer(int indexCount)
{
    return makeIndexBuffer(indexCount, false);
}

int GfxD3D::createDynamicIndexBuffer(int indexCount)
{
    return makeIndexBuffer(indexCount, true);
}

// Shared by both public create methods. As with vertex buffers, the slot is taken only once the
// device object exists, and -1 reports failure.
int GfxD3D::makeIndexBuffer(int indexCount, bool dynamic)
{
    if (indexCount <= 0 || device == nullptr)
        return -1;
    gpu::IndexBuffer* buffer = nullptr;
    const gpu::Result result = createIndexBufferObject(indexCount, dynamic, &buffer);
    if (gpu::failed(result)) {
        setLastError(result);
        return -1;
    }
    auto record = std::make_unique<IndexBufferRecord>();
    record->buffer = buffer;
    record->indexCount = indexCount;
    record->dynamic = dynamic;
    const int slot = free_slot(indexBuffers);
    record->handle = slot;
    indexBuffers[slot] = std::move(record);
    return slot;
}

// Used for the first creation and for recreation after a reset, so both get the same usage, pool
// and format. Indices are 16 bits wide, hence two bytes each: 600 indices take 1200 bytes. The
// write-only usage means that locked memory is for filling, not for reading back.
gpu::Result GfxD3D::createIndexBufferObject(int indexCount, bool dynamic, gpu::IndexBuffer** buffer)
{
    const uint32_t usage = dynamic ? gpu::usage_dynamic | gpu::usage_writeonly : gpu::usage_writeonly;
    const uint32_t pool = dynamic ? gpu::pool_default : gpu::pool_managed;
    return device->create_index_buffer(static_cast<uint32_t>(indexCount * 2), usage, gpu::fmt_index16, pool, buffer);
}

int GfxD3D::releaseIndexBuffer(int indexBuffer)
{
    IndexBufferRecord* const record = indexRecord(indexBuffer);
    if (record == nullptr)
        return -1;
    if (record->buffer != nullptr)
        record->buffer->release();
    indexBuffers[indexBuffer].reset();
    return 0;
}

// A dynamic buffer is always locked whole and discarded.
void* GfxD3D::lockIndexBuffer(int indexBuffer, int first, int count)
{
    IndexBufferRecord* const record = indexRecord(indexBuffer);
    if (record == nullptr || record->buffer == nullptr || first < 0 || count < 0)
        return nullptr;
    void* data = nullptr;
    // For a dynamic buffer the offset and size 0 ask Direct3D for the whole buffer, so first and
    // count play no part and the pointer is to index 0. The whole contents must be written again
    // after each such lock. For a static buffer the pointer is to index first.
    const gpu::Result result = record->dynamic
                                   ? record->buffer->lock(0, 0, &data, gpu::lock_discard)
                                   : record->buffer->lock(static_cast<uint32_t>(first * 2),
                                         static_cast<uint32_t>(count * 2), &data, 0);
    if (gpu::failed(result)) {
        setLastError(result);
        return nullptr;
    }
    return data;
}

void GfxD3D::unlockIndexBuffer(int indexBuffer)
{
    IndexBufferRecord* const record = indexRecord(indexBuffer);
    if (record != nullptr && record->buffer != nullptr)
        record->buffer->unlock();
}

int GfxD3D::indexBufferCount(int indexBuffer) const
{
    const IndexBufferRecord* const record = indexRecord(indexBuffer);
    return record != nullptr ? record->indexCount : 0;
}

// Direct3D won't reset a device while default-pool buffers are alive, so this must run before a
// reset. Records and handles stay; only the device objects go. Until recreation, locks return null
// and draws that name these buffers are skipped.
void GfxD3D::releaseDynamicBuffers()
{
    for (std::unique_ptr<VertexBufferRecord>& record : vertexBuffers) {
        if (record == nullptr || (record->usage & gpu::usage_dynamic) == 0 || record->buffer == nullptr)
            continue;
        record->buffer->release();
        record->buffer = nullptr;
    }
    for (std::unique_ptr<IndexBufferRecord>& record : indexBuffers) {
        if (record == nullptr || !record->dynamic || record->buffer == nullptr)
            continue;
        record->buffer->release();
        record->buffer = nullptr;
    }
}

// Second half of the reset sequence, run once the device is usable again; it uses the device
// without a null test. Only dynamic records whose buffer is missing are filled in, so repeating
// the call is harmless. New buffers don't carry the old contents, so callers must fill them again.
void GfxD3D::recreateDynamicVertexBuffers()
{
    for (std::unique_ptr<VertexBufferRecord>& record : vertexBuffers) {
        if (record == nullptr || (record->usage & gpu::usage_dynamic) == 0 || record->buffer != nullptr)
            continue;
        const gpu::Result result = device->create_vertex_buffer(
            static_cast<uint32_t>(record->vertexCount * record->stride), record->usage,
            gfx_vertex_fvf(record->vertexType), gpu::pool_default, &record->buffer);
        // A failure is recorded and the loop goes on with the others. The buffer stays null, so
        // the draws skip it and a later call tries again.
        if (gpu::failed(result)) {
            record->buffer = nullptr;
            setLastError(result);
        }
    }
}

// Same contract as the vertex version, using createIndexBufferObject so that the new buffer
// matches the one first made.
void GfxD3D::recreateDynamicIndexBuffers()
{
    for (std::unique_ptr<IndexBufferRecord>& record : indexBuffers) {
        if (record == nullptr || !record->dynamic || record->buffer != nullptr)
            continue;
        const gpu::Result result = createIndexBufferObject(record->indexCount, true, &record->buffer);
        if (gpu::failed(result)) {
            record->buffer = nullptr;
            setLastError(result);
        }
    }
}

// Returns the device to fixed-function vertex processing. The format has to be set as well,
// because without a shader it is what tells the device how to read a vertex.
void GfxD3D::shaderOff(uint32_t fvf)
{
    device->set_vertex_shader(nullptr);
    device->set_fvf(fvf);
}

// A failed draw isn't returned to the caller; its result is only kept as the last error.
void GfxD3D::afterDraw(gpu::Result result)
{
    if (gpu::failed(result))
        setLastError(result);
}

// Null indices mean a draw without indices and leave the device's current index buffer alone.
// Indexed callers must therefore reject an unknown index handle themselves, or it would pass here
// as an unindexed draw.
bool GfxD3D::bindBuffers(const VertexBufferRecord* vertices, const IndexBufferRecord* indices)
{
    if (vertices == nullptr || vertices->buffer == nullptr || device == nullptr)
        return false;
    if (indices != nullptr && indices->buffer == nullptr)
        return false;
    device->set_stream_source(0, vertices->buffer, 0, static_cast<uint32_t>(vertices->stride));
    if (indices != nullptr)
        device->set_indices(indices->buffer);
    return true;
}

// Prepares the device for drawIndexedPrimitive. Both buffers are checked before anything is
// touched, so a bad handle leaves the earlier bindings and states in place.
void GfxD3D::setBuffers(int vertexBuffer, int indexBuffer)
{
    const VertexBufferRecord* const vertices = vertexRecord(vertexBuffer);
    const IndexBufferRecord* const indices = indexRecord(indexBuffer);
    if (vertices == nullptr || indices == nullptr || vertices->buffer == nullptr || indices->buffer == nullptr ||
        device == nullptr)
        return;
    applyRenderStates();
    bindBuffers(vertices, indices);
}

// Draws from whatever is bound and neither applies render states nor binds buffers, so setBuffers
// must come first. One setBuffers can serve several of these calls. The shader and vertex format
// are also left as they are.
void GfxD3D::drawIndexedPrimitive(int minIndex, int vertexCount, int startIndex, int primitiveCount,
    int primitiveType, int baseVertex)
{
    if (device == nullptr)
        return;
    afterDraw(device->draw_indexed_primitive(static_cast<uint32_t>(primitiveType), baseVertex,
        static_cast<uint32_t>(minIndex), static_cast<uint32_t>(vertexCount), static_cast<uint32_t>(startIndex),
        static_cast<uint32_t>(primitiveCount)));
}

// Draws without indices. With keepShader the caller's shader and vertex format stay in force;
// otherwise the buffer's own type picks the fixed-function format.
void GfxD3D::drawVertexBuffer(int vertexBuffer, int startVertex, int primitiveCount, int primitiveType,
    bool keepShader)
{
    const VertexBufferRecord* const vertices = vertexRecord(vertexBuffer);
    if (vertices == nullptr || vertices->buffer == nullptr || device == nullptr)
        return;
    applyRenderStates();
    if (!keepShader)
        shaderOff(gfx_vertex_fvf(vertices->vertexType));
    bindBuffers(vertices, nullptr);
    afterDraw(device->draw_primitive(static_cast<uint32_t>(primitiveType), static_cast<uint32_t>(startVertex),
        static_cast<uint32_t>(primitiveCount)));
}

// Common path of the three indexed draws, which differ only in the shader choice. The count is of
// primitives, not indices: a triangle list of 2 primitives reads 6 indices from startIndex on.
// baseVertex is added to each index before the vertex is fetched.
void GfxD3D::drawIndexedBuffers(int vertexBuffer, int minIndex, int vertexCount, int indexBuffer, int startIndex,
    int primitiveCount, int primitiveType, int baseVertex, const ShaderChoice& shader)
{
    const VertexBufferRecord* const vertices = vertexRecord(vertexBuffer);
    const IndexBufferRecord* const indices = indexRecord(indexBuffer);
    if (vertices == nullptr || indices == nullptr || vertices->buffer == nullptr || indices->buffer == nullptr ||
        device == nullptr)
        return;
    applyRenderStates();
    // The third choice, current, matches neither branch and so leaves both shader and vertex
    // format untouched.
    if (shader.kind == ShaderChoice::given)
        device->set_vertex_shader(shader.vertexShader);
    else if (shader.kind == ShaderChoice::fixedFunction)
        shaderOff(gfx_vertex_fvf(vertices->vertexType));
    bindBuffers(vertices, indices);
    afterDraw(device->draw_indexed_primitive(static_cast<uint32_t>(primitiveType), baseVertex,
        static_cast<uint32_t>(minIndex), static_cast<uint32_t>(vertexCount), static_cast<uint32_t>(startIndex),
        static_cast<uint32_t>(primitiveCount)));
}

void GfxD3D::drawIndexed(int vertexBuffer, int minIndex, int vertexCount, int indexBuffer, int startIndex,
    int primitiveCount, int primitiveType, int baseVertex)
{
    // An empty request ends before render states are applied or buffers bound. The shader and
    // fixed-function variants have no such test.
    if (vertexCount == 0 || primitiveCount == 0)
        return;
    drawIndexedBuffers(vertexBuffer, minIndex, vertexCount, indexBuffer, startIndex, primitiveCount, primitiveType,
        baseVertex, {ShaderChoice::current, nullptr});
}

void GfxD3D::drawIndexedWithShader(int vertexBuffer, int minIndex, int vertexCount, int indexBuffer,
    int startIndex, int primitiveCount, gpu::VertexShader* vertexShader, int primitiveType)
{
    drawIndexedBuffers(vertexBuffer, minIndex, vertexCount, indexBuffer, startIndex, primitiveCount, primitiveType,
        0, {ShaderChoice::given, vertexShader});
}

void GfxD3D::drawIndexedFVF(int vertexBuffer, int minIndex, int vertexCount, int indexBuffer, int startIndex,
    int primitiveCount, int primitiveType)
{
    drawIndexedBuffers(vertexBuffer, minIndex, vertexCount, indexBuffer, startIndex, primitiveCount, primitiveType,
        0, {ShaderChoice::fixedFunction, nullptr});
}

// Draws straight from the caller's memory, which has to stay valid only for the call. Direct3D
// clears the binding of stream 0 after such a draw, so setBuffers is needed again before the next
// drawIndexedPrimitive.
void GfxD3D::drawUserPrimitives(const void* vertices, int primitiveCount, int stride, uint32_t fvf,
    int primitiveType)
{
    if (device == nullptr)
        return;
    applyRenderStates();
    shaderOff(fvf);
    afterDraw(device->draw_primitive_up(static_cast<uint32_t>(primitiveType), static_cast<uint32_t>(primitiveCount),
        vertices, static_cast<uint32_t>(stride)));
}

// Sets the shader but no vertex format, so the layout already set on the device must fit both the
// data and the stride.
void GfxD3D::drawUserPrimitivesWithShader(const void* vertices, int primitiveCount, int stride,
    gpu::VertexShader* vertexShader, int primitiveType)
{
    if (device == nullptr)
        return;
    applyRenderStates();
    device->set_vertex_shader(vertexShader);
    afterDraw(device->draw_primitive_up(static_cast<uint32_t>(primitiveType), static_cast<uint32_t>(primitiveCount),
        vertices, static_cast<uint32_t>(stride)));
}

// Vertex types without a size of their own (11) cannot be drawn this way.
void GfxD3D::drawIndexedUserPrimitives(const void* vertices, int vertexType, int vertexCount,
    const uint16_t* indices, int primitiveCount, int primitiveType, bool keepShader)
{
    // The stride comes from the type, as there is no buffer record to ask. Type 9 passes with its
    // declared size, but its format is 0, so it needs keepShader and a matching declaration.
    const int stride = valid_vertex_type(vertexType) ? gfx_vertex_size(vertexType) : 0;
    if (stride <= 0 || device == nullptr)
        return;
    applyRenderStates();
    if (!keepShader)
        shaderOff(gfx_vertex_fvf(vertexType));
    afterDraw(device->draw_indexed_primitive_up(static_cast<uint32_t>(primitiveType), 0,
        static_cast<uint32_t>(vertexCount), static_cast<uint32_t>(primitiveCount), indices, gpu::fmt_index16,
        vertices, static_cast<uint32_t>(stride)));
}

// Each point is three floats and each uv two. The vertices are opaque white, so the texture's
// colour is not tinted when multiplied by diffuse, and drawQuad can use diffuse alpha as a
// constant 1.
void GfxD3D::drawTexturedTriangle(const float* p0, const float* p1, const float* p2, const float* uv0,
    const float* uv1, const float* uv2)
{
    if (device == nullptr)
        return;
    const TexturedVertex triangle[3] = {
        {p0[0], p0[1], p0[2], 0xffffffff, uv0[0], uv0[1]},
        {p1[0], p1[1], p1[2], 0xffffffff, uv1[0], uv1[1]},
        {p2[0], p2[1], p2[2], 0xffffffff, uv2[0], uv2[1]},
    };
    applyRenderStates();
    shaderOff(gfx_vertex_fvf(GFXVERTEX1));
    afterDraw(device->draw_primitive_up(gpu::pt_trianglelist, 1, triangle, sizeof(TexturedVertex)));
}

// Corners and texture coordinates are copied, so the caller's arrays may go away before
// drawQueuedQuads runs. A quad lacking either array is dropped.
void GfxD3D::queueQuad(QuadRecord quad)
{
    if (quad.corners == nullptr || quad.uv == nullptr)
        return;
    QueuedQuad& queued = quadQueue.emplace_back();
    queued.texture = quad.texture;
    queued.depthWrite = quad.depthWrite;
    queued.alphaBlend = quad.alphaBlend;
    for (int i = 0; i < 4; ++i)
        queued.corners[i] = quad.corners[i];
    for (int i = 0; i < 8; ++i)
        queued.uv[i] = quad.uv[i];
    queued.world = quad.world;
}

void GfxD3D::drawQuad(const QueuedQuad& quad)
{
    setTexture(quad.texture, 0);
    device->set_texture_stage_state(0, gpu::tss_colorarg2, gpu::ta_diffuse);
    // Quads that write depth take alpha from the white vertices, so they count as fully opaque;
    // the others take alpha from the texture.
    device->set_texture_stage_state(0, gpu::tss_alphaop, quad.depthWrite ? gpu::top_selectarg2 : gpu::top_selectarg1);
    device->set_texture_stage_state(0, gpu::tss_alphaarg1, gpu::ta_texture);
    setState(RS_ZWRITEENABLE, quad.depthWrite ? 1 : 0);
    setState(RS_ALPHABLENDENABLE, quad.alphaBlend ? 1 : 0);
    setWorldMatrix(quad.world);
    float c[4][3];
    for (int i = 0; i < 4; ++i)
        copy_point(c[i], quad.corners[i]);
    const float* uv = quad.uv;
    // Splits the quad along the diagonal from corner 0 to corner 2. Coordinates come in pairs, so
    // corner i starts at uv + 2 * i: corner 2 is at uv + 4 and corner 3 at uv + 6. Both triangles
    // keep the same winding.
    drawTexturedTriangle(c[0], c[2], c[1], uv, uv + 4, uv + 2);
    drawTexturedTriangle(c[0], c[3], c[2], uv, uv + 6, uv + 4);
}

// Blending, when a quad asks for it, is additive.
void GfxD3D::drawQueuedQuads()
{
    // The view queue is drawn before the test for quads, so it goes out even when none are queued.
    drawViewQueue(currentView);
    if (quadQueue.empty() || device == nullptr)
        return;
    // drawQuad replaces the world matrix for each quad, so the caller's matrix is saved here and
    // restored after the loop. The pushed states hold for the whole batch, while depth writing and
    // blending are set per quad.
    pushWorld();
    pushState(RS_SRCBLEND, gpu::blend_one);
    pushState(RS_DESTBLEND, gpu::blend_one);
    pushState(RS_CULLMODE, gpu::cull_none);
    pushState(RS_SPECULARENABLE, 0);
    pushState(RS_LIGHTING, 0);
    // Runs backwards, so the quad queued last is drawn first. The order shows in the result
    // wherever overlapping quads write depth or blend differently.
    for (auto quad = quadQueue.rbegin(); quad != quadQueue.rend(); ++quad)
        drawQuad(*quad);
    quadQueue.clear();
    popState(RS_SRCBLEND);
    popState(RS_DESTBLEND);
    popState(RS_CULLMODE);
    popState(RS_SPECULARENABLE);
    popState(RS_LIGHTING);
    popWorld();
}

void GfxD3D::clearQueuedQuads()
{
    quadQueue.clear();
}

// Alpha is forced to full, so callers may pass a plain 0x00ff0000 for red. While lines are held
// this only stores the two ends; otherwise the line is drawn at once.
void GfxD3D::drawWorldLine(float x1, float y1, float z1, float x2, float y2, float z2, uint32_t colour)
{
    const WorldLineVertex ends[2] = {{x1, y1, z1, colour | 0xff000000}, {x2, y2, z2, colour | 0xff000000}};
    if (!holdingWorldLines) {
        drawWorldLines(ends);
        return;
    }
    // Ends are added in pairs and the limit is even, so the size lands exactly on 8192, after 4096
    // lines. Drawing before the insert keeps the list within its reserved space.
    if (heldWorldLines.size() == held_world_line_ends)
        drawHeldWorldLines();
    heldWorldLines.insert(heldWorldLines.end(), std::begin(ends), std::end(ends));
}

// Calls don't nest, as holding is a single flag: the first endWorldLines ends it. Reserving the
// full limit up front means that adding lines never reallocates.
void GfxD3D::beginWorldLines()
{
    holdingWorldLines = true;
    heldWorldLines.reserve(held_world_line_ends);
}

// Must follow beginWorldLines, or the lines still held aren't drawn until the limit is reached.
void GfxD3D::endWorldLines()
{
    holdingWorldLines = false;
    drawHeldWorldLines();
}

// Takes ends in consecutive pairs, one pair per line. The drawing itself is done by the default
// font object; when there is none, the lines are dropped.
void GfxD3D::drawWorldLines(std::span<const WorldLineVertex> ends)
{
    ScreenFont* const font = screenFont(defaultFont);
    if (font != nullptr)
        font->drawWorldLines(ends);
}

// The list is cleared even if no font was there to draw it, so undrawn lines don't pile up.
void GfxD3D::drawHeldWorldLines()
{
    drawWorldLines(heldWorldLines);
    heldWorldLines.clear();
}

void GfxD3D::drawScreenLine(float x1, float y1, float x2, float y2, uint32_t colour)
{
    ScreenFont* const font = screenFont(defaultFont);
    if (font != nullptr)
        font->drawScreenLine(x1, y1, x2, y2, colour | 0xff000000);
}

void GfxD3D::drawLine(const dvVector& from, const dvVector& to, uint32_t colour)
{
    drawWorldLine(from.x, from.y, from.z, to.x, to.y, to.z, colour);
}

void GfxD3D::drawBox(const dvVector& minimum, const dvVector& maximum, uint32_t colour)
{
    const float x[2] = {minimum.x, maximum.x};
    const float y[2] = {minimum.y, maximum.y};
    const float z[2] = {minimum.z, maximum.z};
    // Four edges around the box at each of the two z values, eight lines in all.
    for (const float depth : z) {
        drawWorldLine(x[0], y[0], depth, x[1], y[0], depth, colour);
        drawWorldLine(x[1], y[0], depth, x[1], y[1], depth, colour);
        drawWorldLine(x[1], y[1], depth, x[0], y[1], depth, colour);
        drawWorldLine(x[0], y[1], depth, x[0], y[0], depth, colour);
    }
    // The remaining four edges join the two z faces, one for each pairing of x and y, which makes
    // twelve lines per box.
    for (const float across : x) {
        for (const float up : y)
            drawWorldLine(across, up, z[0], across, up, z[1], colour);
    }
}

// The axes of the world transform current at the call; the matrix does not move them.
void GfxD3D::drawAxes(const dvMatrix& matrix, float length)
{
    // Red is x, green is y and blue is z, each drawn from the origin to length along its axis.
    pushWorld();
    drawWorldLine(0.0f, 0.0f, 0.0f, length, 0.0f, 0.0f, 0xffff0000);
    drawWorldLine(0.0f, 0.0f, 0.0f, 0.0f, length, 0.0f, 0xff00ff00);
    drawWorldLine(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, length, 0xff0000ff);
    popWorld();
}

void GfxD3D::drawAxes2(const dvMatrix& matrix, float length)
{
    drawAxes(matrix, length);
}

#include "platform/gpu/cpu_resources.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform::gpu {

PoolTicket::PoolTicket(PoolCounter counter, uint32_t pool)
{
    if (pool == pool_default && counter != nullptr) {
        counter_ = std::move(counter);
        ++*counter_;
    }
}

PoolTicket::~PoolTicket()
{
    if (counter_ != nullptr)
        --*counter_;
}

void LazyBytes::Free::operator()(uint8_t* bytes) const
{
    std::free(bytes);
}

uint8_t* LazyBytes::get()
{
    if (bytes_ == nullptr) {
        bytes_.reset(static_cast<uint8_t*>(std::calloc(std::max<size_t>(size_, 1), 1)));
        if (bytes_ == nullptr)
            throw std::bad_alloc();
    }
    return bytes_.get();
}

template <class Interface>
CpuBuffer<Interface>::CpuBuffer(const BufferDesc& desc, PoolCounter counter)
    : desc_(desc), ticket_(std::move(counter), desc.pool), bytes_(desc.size)
{
}

template <class Interface>
Result CpuBuffer<Interface>::lock(uint32_t offset, uint32_t size, void** data, uint32_t flags)
{
    if (data == nullptr || locked_ || offset > desc_.size)
        return err_invalid_call;
    if (size == 0 || size > desc_.size - offset)
        size = desc_.size - offset;
    locked_ = true;
    lock_offset_ = offset;
    lock_size_ = (flags & lock_readonly) != 0 ? 0 : size;
    *data = bytes_.data() + offset;
    return ok;
}

template <class Interface>
Result CpuBuffer<Interface>::unlock()
{
    if (!locked_)
        return err_invalid_call;
    locked_ = false;
    if (lock_size_ != 0)
        unlocked(lock_offset_, lock_size_);
    return ok;
}

template class CpuBuffer<VertexBuffer>;
template class CpuBuffer<IndexBuffer>;

CpuSurface::CpuSurface(Object* owner, LevelSink* sink, const SurfaceDesc& desc, uint32_t face, uint32_t level,
    PoolCounter counter)
    : Surface(owner), owner_(owner), sink_(sink), desc_(desc), face_(face), level_(level),
      pitch_(format_pitch(desc.format, desc.width)),
      bytes_(static_cast<size_t>(pitch_) * format_rows(desc.format, desc.height))
{
    if (owner == nullptr)
        ticket_ = std::make_unique<PoolTicket>(std::move(counter), desc.pool);
}

Result CpuSurface::lock_rect(LockedRect* locked, const Rect* rect, uint32_t flags)
{
    if (locked == nullptr || locked_)
        return err_invalid_call;
    uint32_t x = 0;
    uint32_t y = 0;
    if (rect != nullptr) {
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<int32_t>(desc_.width)
            || rect->bottom > static_cast<int32_t>(desc_.height) || rect->left >= rect->right
            || rect->top >= rect->bottom)
            return err_invalid_call;
        x = static_cast<uint32_t>(rect->left);
        y = static_cast<uint32_t>(rect->top);
    }
    const bool blocks = format_is_block_compressed(desc_.format);
    const uint32_t row = blocks ? y / 4 : y;
    const uint32_t column_bytes = blocks ? format_pitch(desc_.format, x) : x * format_bits(desc_.format) / 8;
    const uint32_t end = rect != nullptr ? static_cast<uint32_t>(rect->bottom) : desc_.height;
    locked_rows_ = blocks ? ChangedSpan{row * 4, std::min((end + 3) / 4 * 4, desc_.height)} : ChangedSpan{y, end};
    locked_ = true;
    locked->pitch = static_cast<int32_t>(pitch_);
    locked->bits = bytes() + static_cast<size_t>(row) * pitch_ + column_bytes;
    return ok;
}

Result CpuSurface::unlock_rect()
{
    if (!locked_)
        return err_invalid_call;
    locked_ = false;
    if (sink_ != nullptr)
        sink_->level_unlocked(face_, level_, locked_rows_);
    unlocked();
    return ok;
}

uint8_t* CpuSurface::bytes()
{
    const bool fresh = !bytes_.made();
    uint8_t* const copy = bytes_.get();
    if (fresh && sink_ != nullptr)
        sink_->level_copy_made(face_, level_, copy);
    return copy;
}

Result CpuSurface::write_rows(uint32_t first, uint32_t end, const uint8_t* bytes)
{
    const bool blocks = format_is_block_compressed(desc_.format);
    const bool on_blocks = !blocks || (first % 4 == 0 && (end % 4 == 0 || end == desc_.height));
    if (bytes == nullptr || locked_ || first >= end || end > desc_.height || !on_blocks)
        return err_invalid_call;
    // A level without a copy whose texture takes the rows as they are needs no copy made for them.
    if (sink_ != nullptr && !bytes_.made() && sink_->level_written(face_, level_, {first, end}, bytes)) {
        unlocked();
        return ok;
    }
    const Rect rows{0, static_cast<int32_t>(first), static_cast<int32_t>(desc_.width), static_cast<int32_t>(end)};
    LockedRect locked{};
    const Result result = lock_rect(&locked, &rows, 0);
    if (failed(result))
        return result;
    const uint32_t count = format_rows(desc_.format, end) - (blocks ? first / 4 : first);
    for (uint32_t row = 0; row < count; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(row) * locked.pitch,
            bytes + static_cast<size_t>(row) * pitch_, pitch_);
    return unlock_rect();
}

BaseTexture* CpuSurface::container()
{
    auto* texture = dynamic_cast<BaseTexture*>(owner_);
    if (texture != nullptr)
        texture->add_ref();
    return texture;
}

uint32_t level_count_for(uint32_t levels, uint32_t width, uint32_t height, uint32_t depth)
{
    if (levels != 0)
        return levels;
    uint32_t count = 1;
    for (uint32_t size = std::max({width, height, depth}); size > 1; size /= 2)
        ++count;
    return count;
}

namespace {

SurfaceDesc level_surface_desc(uint32_t width, uint32_t height, uint32_t level, uint32_t usage, uint32_t format,
    uint32_t pool)
{
    return {format, rtype_surface, usage, pool, multisample_none, 0, std::max(1u, width >> level),
        std::max(1u, height >> level)};
}

}  // namespace

CpuTexture::CpuTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
    uint32_t pool, PoolCounter counter)
    : pool_(pool), ticket_(std::move(counter), pool)
{
    const uint32_t count = level_count_for(levels, width, height, 1);
    for (uint32_t i = 0; i < count; ++i) {
        levels_.push_back(std::make_unique<CpuSurface>(this, this, level_surface_desc(width, height, i, usage, format, pool),
            0, i, nullptr));
    }
}

Result CpuTexture::level_desc(uint32_t level, SurfaceDesc* desc) const
{
    if (level >= levels_.size() || desc == nullptr)
        return err_invalid_call;
    *desc = levels_[level]->desc();
    return ok;
}

Result CpuTexture::lock_rect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags)
{
    if (level >= levels_.size())
        return err_invalid_call;
    return levels_[level]->lock_rect(locked, rect, flags);
}

Result CpuTexture::unlock_rect(uint32_t level)
{
    if (level >= levels_.size())
        return err_invalid_call;
    return levels_[level]->unlock_rect();
}

Result CpuTexture::surface_level(uint32_t level, Surface** surface)
{
    if (level >= levels_.size() || surface == nullptr)
        return err_invalid_call;
    *surface = levels_[level].get();
    (*surface)->add_ref();
    return ok;
}

CpuCubeTexture::CpuCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
    PoolCounter counter)
    : pool_(pool), levels_(level_count_for(levels, edge, edge, 1)), ticket_(std::move(counter), pool)
{
    for (uint32_t face = 0; face < 6; ++face) {
        for (uint32_t i = 0; i < levels_; ++i) {
            surfaces_.push_back(std::make_unique<CpuSurface>(this, this,
                level_surface_desc(edge, edge, i, usage, format, pool), face, i, nullptr));
        }
    }
}

Result CpuCubeTexture::level_desc(uint32_t level, SurfaceDesc* desc) const
{
    if (level >= levels_ || desc == nullptr)
        return err_invalid_call;
    *desc = surfaces_[level]->desc();
    return ok;
}

Result CpuCubeTexture::lock_rect(uint32_t face, uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags)
{
    if (face >= 6 || level >= levels_)
        return err_invalid_call;
    return face_level(face, level).lock_rect(locked, rect, flags);
}

Result CpuCubeTexture::unlock_rect(uint32_t face, uint32_t level)
{
    if (face >= 6 || level >= levels_)
        return err_invalid_call;
    return face_level(face, level).unlock_rect();
}

Result CpuCubeTexture::cube_map_surface(uint32_t face, uint32_t level, Surface** surface)
{
    if (face >= 6 || level >= levels_ || surface == nullptr)
        return err_invalid_call;
    *surface = &face_level(face, level);
    (*surface)->add_ref();
    return ok;
}

CpuVolumeTexture::CpuVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
    uint32_t format, uint32_t pool, PoolCounter counter)
    : desc_{format, rtype_volume, usage, pool, width, height, depth}, ticket_(std::move(counter), pool)
{
    const uint32_t count = level_count_for(levels, width, height, depth);
    for (uint32_t i = 0; i < count; ++i) {
        VolumeDesc level_desc_value{};
        level_desc(i, &level_desc_value);
        levels_.emplace_back(static_cast<size_t>(format_pitch(format, level_desc_value.width))
            * format_rows(format, level_desc_value.height) * level_desc_value.depth);
    }
    locked_.assign(count, false);
    locked_slices_.resize(count);
}

Result CpuVolumeTexture::level_desc(uint32_t level, VolumeDesc* desc) const
{
    if (desc == nullptr || level >= level_count_for(0, desc_.width, desc_.height, desc_.depth))
        return err_invalid_call;
    *desc = desc_;
    desc->width = std::max(1u, desc_.width >> level);
    desc->height = std::max(1u, desc_.height >> level);
    desc->depth = std::max(1u, desc_.depth >> level);
    return ok;
}

Result CpuVolumeTexture::lock_box(uint32_t level, LockedBox* locked, const Box* box, uint32_t flags)
{
    VolumeDesc level_desc_value{};
    if (level >= levels_.size() || locked == nullptr || locked_[level] || failed(level_desc(level, &level_desc_value)))
        return err_invalid_call;
    const uint32_t row_pitch = format_pitch(desc_.format, level_desc_value.width);
    const uint32_t slice_pitch = row_pitch * format_rows(desc_.format, level_desc_value.height);
    size_t offset = 0;
    if (box != nullptr) {
        if (box->right > level_desc_value.width || box->bottom > level_desc_value.height
            || box->back > level_desc_value.depth || box->left >= box->right || box->top >= box->bottom
            || box->front >= box->back)
            return err_invalid_call;
        offset = static_cast<size_t>(box->front) * slice_pitch + static_cast<size_t>(box->top) * row_pitch
            + box->left * format_bits(desc_.format) / 8;
    }
    locked_[level] = true;
    locked_slices_[level] = box != nullptr ? ChangedSpan{box->front, box->back} : ChangedSpan{0, level_desc_value.depth};
    locked->row_pitch = static_cast<int32_t>(row_pitch);
    locked->slice_pitch = static_cast<int32_t>(slice_pitch);
    locked->bits = levels_[level].get() + offset;
    return ok;
}

Result CpuVolumeTexture::unlock_box(uint32_t level)
{
    if (level >= levels_.size() || !locked_[level])
        return err_invalid_call;
    locked_[level] = false;
    level_unlocked(level, locked_slices_[level]);
    return ok;
}

CpuVertexDeclaration::CpuVertexDeclaration(const VertexElement* elements)
{
    for (const VertexElement* e = elements; e->stream != 0xFF; ++e)
        elements_.push_back(*e);
    elements_.push_back(decl_end());
}

}  // namespace platform::gpu

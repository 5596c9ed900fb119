// Resources whose contents live in memory: the recording device uses them as they are, the
// OpenGL device derives from them and uploads what an unlock changed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/device.h"

namespace platform::gpu {

// Counts the live default-pool resources of one device (a reset refuses while any live).
using PoolCounter = std::shared_ptr<uint32_t>;

// Holds one count of a default-pool resource for its lifetime.
class PoolTicket {
public:
    PoolTicket(PoolCounter counter, uint32_t pool);
    ~PoolTicket();
    PoolTicket(const PoolTicket&) = delete;
    PoolTicket& operator=(const PoolTicket&) = delete;

private:
    PoolCounter counter_;
};

template <class Interface>
class CpuBuffer : public Interface {
public:
    CpuBuffer(const BufferDesc& desc, PoolCounter counter);
    uint32_t type() const override { return desc_.type; }
    uint32_t pool() const override { return desc_.pool; }
    BufferDesc desc() const override { return desc_; }
    Result lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override;
    Result unlock() override;
    const uint8_t* bytes() const { return bytes_.data(); }
    bool locked() const { return locked_; }

protected:
    // The bytes from offset to offset + size may have changed.
    virtual void unlocked(uint32_t offset, uint32_t size) {}

private:
    BufferDesc desc_;
    PoolTicket ticket_;
    std::vector<uint8_t> bytes_;
    bool locked_ = false;
    uint32_t lock_offset_ = 0;
    uint32_t lock_size_ = 0;
};

using CpuVertexBuffer = CpuBuffer<VertexBuffer>;
using CpuIndexBuffer = CpuBuffer<IndexBuffer>;

// A CPU copy of pixels, made (zeroed) when first asked for: fresh memory is costly, and most
// surfaces (back buffer, depth, render targets, textures filled on the GL side) never need one.
// A large copy comes from calloc, whose fresh pages are zero already, so the first lock does
// not write the whole level before its caller fills it.
class LazyBytes {
public:
    explicit LazyBytes(size_t size) : size_(size) {}
    uint8_t* get();
    bool made() const { return bytes_ != nullptr; }

private:
    struct Free {
        void operator()(uint8_t* bytes) const;
    };

    size_t size_;
    std::unique_ptr<uint8_t[], Free> bytes_;
};

// The rows of a level (pixel rows, whole block rows for block formats) or the slices of a volume
// level that a lock could change: [first, end).
struct ChangedSpan {
    uint32_t first;
    uint32_t end;
};

// What a level surface tells its texture when it is unlocked.
class LevelSink {
public:
    virtual void level_unlocked(uint32_t face, uint32_t level, ChangedSpan rows) = 0;
    // Takes rows written to a level that has no CPU copy straight from the writer's bytes; false
    // when the level keeps a copy, which the rows then go through.
    virtual bool level_written(uint32_t face, uint32_t level, ChangedSpan rows, const uint8_t* bytes)
    {
        return false;
    }
    // A level's CPU copy was just made, zeroed: the texture fills it with what the level holds when
    // it took rows that the copy never saw.
    virtual void level_copy_made(uint32_t face, uint32_t level, uint8_t* bytes) {}

protected:
    ~LevelSink() = default;
};

class CpuSurface : public Surface {
public:
    // A stand-alone surface (owner null) or a level of a texture (owner and sink the texture).
    CpuSurface(Object* owner, LevelSink* sink, const SurfaceDesc& desc, uint32_t face, uint32_t level,
        PoolCounter counter);
    // Public for the texture that owns its levels; stand-alone surfaces go by release().
    ~CpuSurface() override = default;
    uint32_t type() const override { return rtype_surface; }
    uint32_t pool() const override { return desc_.pool; }
    SurfaceDesc desc() const override { return desc_; }
    Result lock_rect(LockedRect* locked, const Rect* rect, uint32_t flags) override;
    Result unlock_rect() override;
    Result write_rows(uint32_t first, uint32_t end, const uint8_t* bytes) override;
    BaseTexture* container() override;
    // The CPU copy, made on first use.
    uint8_t* bytes();
    uint32_t pitch() const { return pitch_; }
    uint32_t face() const { return face_; }
    uint32_t level() const { return level_; }
    // The texture this surface is a level of, without a reference; null when stand-alone.
    Object* owner_texture() const { return owner_; }

protected:
    virtual void unlocked() {}

private:
    Object* owner_;
    LevelSink* sink_;
    SurfaceDesc desc_;
    uint32_t face_;
    uint32_t level_;
    std::unique_ptr<PoolTicket> ticket_;
    uint32_t pitch_;
    LazyBytes bytes_;
    bool locked_ = false;
    ChangedSpan locked_rows_{0, 0};
};

// Number of levels of a full chain down to 1 x 1 (x 1), or `levels` when it is not 0.
uint32_t level_count_for(uint32_t levels, uint32_t width, uint32_t height, uint32_t depth);

class CpuTexture : public Texture, public LevelSink {
public:
    CpuTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
        PoolCounter counter);
    uint32_t type() const override { return rtype_texture; }
    uint32_t pool() const override { return pool_; }
    uint32_t level_count() const override { return static_cast<uint32_t>(levels_.size()); }
    Result level_desc(uint32_t level, SurfaceDesc* desc) const override;
    Result lock_rect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) override;
    Result unlock_rect(uint32_t level) override;
    Result surface_level(uint32_t level, Surface** surface) override;
    void level_unlocked(uint32_t face, uint32_t level, ChangedSpan rows) override {}
    CpuSurface& level(uint32_t index) { return *levels_[index]; }

private:
    uint32_t pool_;
    PoolTicket ticket_;
    std::vector<std::unique_ptr<CpuSurface>> levels_;
};

class CpuCubeTexture : public CubeTexture, public LevelSink {
public:
    CpuCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
        PoolCounter counter);
    uint32_t type() const override { return rtype_cubetexture; }
    uint32_t pool() const override { return pool_; }
    uint32_t level_count() const override { return levels_; }
    Result level_desc(uint32_t level, SurfaceDesc* desc) const override;
    Result lock_rect(uint32_t face, uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) override;
    Result unlock_rect(uint32_t face, uint32_t level) override;
    Result cube_map_surface(uint32_t face, uint32_t level, Surface** surface) override;
    void level_unlocked(uint32_t face, uint32_t level, ChangedSpan rows) override {}
    CpuSurface& face_level(uint32_t face, uint32_t level) { return *surfaces_[face * levels_ + level]; }

private:
    uint32_t pool_;
    uint32_t levels_;
    PoolTicket ticket_;
    std::vector<std::unique_ptr<CpuSurface>> surfaces_;  // face-major
};

class CpuVolumeTexture : public VolumeTexture {
public:
    CpuVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
        uint32_t format, uint32_t pool, PoolCounter counter);
    uint32_t type() const override { return rtype_volumetexture; }
    uint32_t pool() const override { return desc_.pool; }
    uint32_t level_count() const override { return static_cast<uint32_t>(levels_.size()); }
    Result level_desc(uint32_t level, VolumeDesc* desc) const override;
    Result lock_box(uint32_t level, LockedBox* locked, const Box* box, uint32_t flags) override;
    Result unlock_box(uint32_t level) override;
    // The CPU copy of a level, made on first use.
    const uint8_t* level_bytes(uint32_t level) { return levels_[level].get(); }

protected:
    virtual void level_unlocked(uint32_t level, ChangedSpan slices) {}

private:
    VolumeDesc desc_;
    PoolTicket ticket_;
    std::vector<LazyBytes> levels_;
    std::vector<bool> locked_;
    std::vector<ChangedSpan> locked_slices_;
};

class CpuVertexDeclaration : public VertexDeclaration {
public:
    explicit CpuVertexDeclaration(const VertexElement* elements);
    const std::vector<VertexElement>& elements() const override { return elements_; }

private:
    std::vector<VertexElement> elements_;
};

}  // namespace platform::gpu

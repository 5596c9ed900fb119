// Resources of the OpenGL device: the in-memory resources with a GL object beside them. An
// unlock uploads what it changed; render targets live only on the GL side.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/gpu/cpu_resources.h"
#include "platform/gpu/gl_ffp.h"
#include "platform/gpu/gl_storage_thread.h"

namespace platform::gpu {

// The texture unit left active between draws. Making and filling textures binds them on the
// active unit, so it must be one that no program samples: otherwise an upload would replace a
// stage's texture behind the device's record of what each stage holds.
inline constexpr GLenum upload_texture_unit = GL_TEXTURE0 + max_samplers;

template <class Interface>
class GlBuffer : public CpuBuffer<Interface> {
public:
    GlBuffer(const BufferDesc& desc, PoolCounter counter);
    ~GlBuffer() override;
    GLuint name() const { return name_; }

protected:
    void unlocked(uint32_t offset, uint32_t size) override;

private:
    GLuint name_ = 0;
};

using GlVertexBuffer = GlBuffer<VertexBuffer>;
using GlIndexBuffer = GlBuffer<IndexBuffer>;

// Where a surface's pixels are on the GL side.
struct GlImage {
    GLuint name;      // texture or renderbuffer; 0 when the surface is memory only
    GLenum target;    // GL_TEXTURE_2D, a cube face, or GL_RENDERBUFFER
    GLint level;
    bool depth;
};

// The GL side of a texture of any kind.
class GlTextureObject {
public:
    GlTextureObject(GLenum target, uint32_t format, uint32_t usage, uint32_t levels);
    // A flat texture whose storage the storage thread makes: it is taken when first used.
    GlTextureObject(std::shared_ptr<PendingStorage> pending, uint32_t format, uint32_t usage);
    ~GlTextureObject();
    GlTextureObject(const GlTextureObject&) = delete;
    GlTextureObject& operator=(const GlTextureObject&) = delete;
    // The GL name, once the storage is made (waiting for it when it is not).
    GLuint name() const;
    // True when the storage is made: using the texture now does not wait.
    bool storage_ready() const { return pending_ == nullptr || pending_->ready(); }
    // Hands the GL texture over to whoever deletes it; this object is left without one.
    GLuint release_name() { return std::exchange(name_, 0); }
    GLenum target() const { return target_; }
    TextureKind kind() const;
    bool render_target() const { return render_target_; }
    // Allocates level `level` of face target `face_target` and fills it from `bytes` (null: empty).
    void define_level(GLenum face_target, uint32_t level, uint32_t width, uint32_t height, uint32_t depth,
        const uint8_t* bytes, uint32_t size);
    // Replaces whole rows (slices, for a volume) of a level that has its storage, starting at row
    // `y` and slice `z`: no new storage on the GL side.
    void fill_level(GLenum face_target, uint32_t level, uint32_t y, uint32_t z, uint32_t width, uint32_t height,
        uint32_t depth, const uint8_t* bytes, uint32_t size);
    void generate_mipmaps_if_asked(uint32_t level);
    // Reads level `level` of face target `face_target` into `bytes`, its rows packed as stored.
    void read_level(GLenum face_target, uint32_t level, uint8_t* bytes) const;

private:
    mutable GLuint name_ = 0;
    mutable std::shared_ptr<PendingStorage> pending_;
    GLenum target_;
    uint32_t format_;
    bool render_target_;
    bool autogen_;
};

class GlTexture : public CpuTexture {
public:
    // With `storage`, the thread makes the GL texture's storage.
    GlTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
        PoolCounter counter, GlStorageThread* storage = nullptr);
    bool storage_ready() const override { return gl_.storage_ready(); }
    void level_unlocked(uint32_t face, uint32_t level, ChangedSpan rows) override;
    bool level_written(uint32_t face, uint32_t level, ChangedSpan rows, const uint8_t* bytes) override;
    void level_copy_made(uint32_t face, uint32_t level, uint8_t* bytes) override;
    GlTextureObject& gl() { return gl_; }

private:
    // Gives level `index` GL storage filled from `bytes` (null: no contents yet).
    void define(uint32_t index, const uint8_t* bytes);

    GlTextureObject gl_;
    // A default-pool or managed texture that is not dynamic is filled, not locked: its levels take
    // rows without a CPU copy, and a copy made later (a lock, a copy from it) reads the GL texture.
    // The GL texture outlives a device reset, so a managed texture needs no copy to restore it.
    bool direct_;
};

class GlCubeTexture : public CpuCubeTexture {
public:
    GlCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool, PoolCounter counter);
    void level_unlocked(uint32_t face, uint32_t level, ChangedSpan rows) override;
    GlTextureObject& gl() { return gl_; }

private:
    void define(uint32_t face, uint32_t index, const uint8_t* bytes);

    GlTextureObject gl_;
};

class GlVolumeTexture : public CpuVolumeTexture {
public:
    GlVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage, uint32_t format,
        uint32_t pool, PoolCounter counter);
    GlTextureObject& gl() { return gl_; }

protected:
    void level_unlocked(uint32_t level, ChangedSpan slices) override;

private:
    void define(uint32_t index, const uint8_t* bytes);

    GlTextureObject gl_;
};

// The samples of each pixel of a surface: 0 when it is not multisampled.
GLsizei sample_count(const SurfaceDesc& desc);

// A stand-alone surface: a render target (GL texture), a depth-stencil surface (renderbuffer)
// or an offscreen plain surface (memory only). A multisampled render target is drawn in a
// multisampled renderbuffer; its texture takes the picture resolved from it to be read.
class GlSurface : public CpuSurface {
public:
    GlSurface(const SurfaceDesc& desc, PoolCounter counter);
    ~GlSurface() override;
    // Where drawing goes.
    GlImage image() const;
    bool multisampled_color() const { return multisampled_ != 0; }
    // Where a multisampled render target is resolved to.
    GlImage resolve_image() const { return {name_, GL_TEXTURE_2D, 0, false}; }

private:
    GLuint name_ = 0;
    GLuint multisampled_ = 0;
};

// The GL side of a surface of either kind: where drawing to it goes.
GlImage gl_image_of(Surface* surface);
// The GL texture of a texture of any kind, or null.
GlTextureObject* gl_texture_of(BaseTexture* texture);

// A compiled stage of a user program, with its serial for the program cache.
class GlShaderStage {
public:
    GlShaderStage(GLenum stage, const std::string& source, uint32_t serial);
    ~GlShaderStage();
    GlShaderStage(const GlShaderStage&) = delete;
    GlShaderStage& operator=(const GlShaderStage&) = delete;
    bool compiled() const { return compiled_; }
    GLuint name() const { return name_; }
    uint32_t serial() const { return serial_; }
    const std::string& log() const { return log_; }

private:
    GLuint name_;
    uint32_t serial_;
    bool compiled_ = false;
    std::string log_;
};

// A user shader shares its compiled stage with every other shader made from the same text.
class GlVertexShader : public VertexShader {
public:
    explicit GlVertexShader(std::shared_ptr<const GlShaderStage> stage) : stage_(std::move(stage)) {}
    const GlShaderStage& stage() const { return *stage_; }

private:
    std::shared_ptr<const GlShaderStage> stage_;
};

class GlPixelShader : public PixelShader {
public:
    explicit GlPixelShader(std::shared_ptr<const GlShaderStage> stage) : stage_(std::move(stage)) {}
    const GlShaderStage& stage() const { return *stage_; }

private:
    std::shared_ptr<const GlShaderStage> stage_;
};

// Wraps a user source in what every program of this device shares: the version line, the
// constant registers, and for vertex programs the clip-space fix after the user's main.
std::string user_vertex_source(const char* source);
std::string user_pixel_source(const char* source);

class GlQuery : public Query {
public:
    explicit GlQuery(uint32_t type);
    ~GlQuery() override;
    uint32_t query_type() const override { return type_; }
    Result issue(uint32_t flags) override;
    Result get_data(void* data, uint32_t size, uint32_t flags) override;

private:
    uint32_t type_;
    GLuint name_ = 0;
    GLsync fence_ = nullptr;
    bool active_ = false;
};

}  // namespace platform::gpu

/*
 * Gives the device's CPU-side buffers, textures and surfaces their GL objects and keeps the two in
 * step: an unlock reports a changed range, and just that range is sent on. Textures do their
 * uploads and readbacks through GlTextureObject, which looks up the GL format on each transfer and
 * does nothing when there is none. Flat textures can also send written bytes straight to GL, and
 * read them back when a CPU copy is made later. Queries and user shader stages wrap their GL names
 * in the same owning style. Constructors and destructors call GL, and the uploads leave their
 * bindings changed.
 */
#include "platform/gpu/gl_resources.h"

#include <algorithm>
#include <cstring>

#include "platform/gpu/gl_formats.h"

namespace platform::gpu {

// The CpuBuffer base is built first, so bytes() can already serve as the initial contents.
template <class Interface>
GlBuffer<Interface>::GlBuffer(const BufferDesc& desc, PoolCounter counter)
    : CpuBuffer<Interface>(desc, std::move(counter))
{
    glGenBuffers(1, &name_);
    // The copy target is used because binding an index buffer to GL_ELEMENT_ARRAY_BUFFER would
    // change the bound vertex array object.
    glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
    glBufferData(GL_COPY_WRITE_BUFFER, desc.size, this->bytes(),
        (desc.usage & usage_dynamic) != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
}

template <class Interface>
GlBuffer<Interface>::~GlBuffer()
{
    glDeleteBuffers(1, &name_);
}

// Offset and size are in bytes and must lie within the size given to glBufferData, or GL rejects
// the update.
template <class Interface>
void GlBuffer<Interface>::unlocked(uint32_t offset, uint32_t size)
{
    glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
    glBufferSubData(GL_COPY_WRITE_BUFFER, offset, size, this->bytes() + offset);
}

// The template members are defined in this file only, so each interface in use has to be
// instantiated here.
template class GlBuffer<VertexBuffer>;
template class GlBuffer<IndexBuffer>;

GlTextureObject::GlTextureObject(GLenum target, uint32_t format, uint32_t usage, uint32_t levels)
    : target_(target), format_(format), render_target_((usage & usage_rendertarget) != 0),
      autogen_((usage & usage_autogenmipmap) != 0)
{
    glGenTextures(1, &name_);
    glBindTexture(target_, name());
    // Five levels give a maximum level of 4. Left at GL's default, a chain that stops early would
    // count as incomplete and could not be sampled with mipmapping.
    glTexParameteri(target_, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels) - 1);
    GlFormat gl{};
    if (gl_format(format, &gl))
        glTexParameteriv(target_, GL_TEXTURE_SWIZZLE_RGBA, gl.swizzle);
}

// Makes no GL call: the texture comes from the pending storage when name() is first called.
GlTextureObject::GlTextureObject(std::shared_ptr<PendingStorage> pending, uint32_t format, uint32_t usage)
    : pending_(std::move(pending)), target_(GL_TEXTURE_2D), format_(format),
      render_target_((usage & usage_rendertarget) != 0), autogen_((usage & usage_autogenmipmap) != 0)
{
}

GlTextureObject::~GlTextureObject()
{
    // Going through name() collects a texture that is still pending, so that it is deleted even if
    // it was never used.
    const GLuint texture = name();
    glDeleteTextures(1, &texture);
}

// The first call takes the texture from the pending storage and drops the reference; later calls
// return the stored name. Use this rather than name_, which is not set until then.
GLuint GlTextureObject::name() const
{
    if (pending_ != nullptr) {
        name_ = pending_->take();
        pending_.reset();
    }
    return name_;
}

TextureKind GlTextureObject::kind() const
{
    if (target_ == GL_TEXTURE_CUBE_MAP)
        return TextureKind::cube;
    return target_ == GL_TEXTURE_3D ? TextureKind::volume : TextureKind::flat;
}

// Allocates a whole level, with undefined contents when bytes is null. For a 3D texture
// face_target is ignored; otherwise it is GL_TEXTURE_2D or one cube face. The size matters only to
// compressed formats.
void GlTextureObject::define_level(GLenum face_target, uint32_t level, uint32_t width, uint32_t height,
    uint32_t depth, const uint8_t* bytes, uint32_t size)
{
    GlFormat gl{};
    if (!gl_format(format_, &gl))
        return;
    glBindTexture(target_, name());
    // Rows are read without padding: three pixels of r8g8b8 take 9 bytes, where the default
    // alignment of 4 would step 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const auto w = static_cast<GLsizei>(width);
    const auto h = static_cast<GLsizei>(height);
    const auto l = static_cast<GLint>(level);
    if (target_ == GL_TEXTURE_3D) {
        if (gl.compressed)
            glCompressedTexImage3D(target_, l, gl.internal_format, w, h, static_cast<GLsizei>(depth), 0,
                static_cast<GLsizei>(size), bytes);
        else
            glTexImage3D(target_, l, static_cast<GLint>(gl.internal_format), w, h, static_cast<GLsizei>(depth), 0,
                gl.format, gl.type, bytes);
    } else if (gl.compressed) {
        glCompressedTexImage2D(face_target, l, gl.internal_format, w, h, 0, static_cast<GLsizei>(size), bytes);
    } else {
        glTexImage2D(face_target, l, static_cast<GLint>(gl.internal_format), w, h, 0, gl.format, gl.type, bytes);
    }
}

// Replaces full-width rows of a level that already has storage: the x offset is always 0, y is the
// first row and z the first slice. For block formats GL wants y on a multiple of 4, and a height
// that is one too unless the rows reach the level's bottom edge.
void GlTextureObject::fill_level(GLenum face_target, uint32_t level, uint32_t y, uint32_t z, uint32_t width,
    uint32_t height, uint32_t depth, const uint8_t* bytes, uint32_t size)
{
    GlFormat gl{};
    if (!gl_format(format_, &gl))
        return;
    glBindTexture(target_, name());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const auto w = static_cast<GLsizei>(width);
    const auto h = static_cast<GLsizei>(height);
    const auto l = static_cast<GLint>(level);
    const auto top = static_cast<GLint>(y);
    if (target_ == GL_TEXTURE_3D) {
        const auto d = static_cast<GLsizei>(depth);
        const auto front = static_cast<GLint>(z);
        if (gl.compressed)
            glCompressedTexSubImage3D(target_, l, 0, top, front, w, h, d, gl.internal_format,
                static_cast<GLsizei>(size), bytes);
        else
            glTexSubImage3D(target_, l, 0, top, front, w, h, d, gl.format, gl.type, bytes);
    } else if (gl.compressed) {
        glCompressedTexSubImage2D(face_target, l, 0, top, w, h, gl.internal_format, static_cast<GLsizei>(size), bytes);
    } else {
        glTexSubImage2D(face_target, l, 0, top, w, h, gl.format, gl.type, bytes);
    }
}

// Reads back one whole level in the layout the uploads use, so bytes must have room for all of it.
void GlTextureObject::read_level(GLenum face_target, uint32_t level, uint8_t* bytes) const
{
    GlFormat gl{};
    if (!gl_format(format_, &gl))
        return;
    glBindTexture(target_, name());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (gl.compressed)
        glGetCompressedTexImage(face_target, static_cast<GLint>(level), bytes);
    else
        glGetTexImage(face_target, static_cast<GLint>(level), gl.format, gl.type, bytes);
}

void GlTextureObject::generate_mipmaps_if_asked(uint32_t level)
{
    // GL rebuilds the smaller levels from level 0, so a write to one of those must not trigger it.
    if (autogen_ && level == 0) {
        glBindTexture(target_, name());
        glGenerateMipmap(target_);
    }
}

namespace {

// The first stored row (block row, for a block format) of the rows.
uint32_t first_stored_row(uint32_t format, ChangedSpan rows)
{
    // Blocks are 4 rows high: pixel row 8 is in block row 2.
    return format_is_block_compressed(format) ? rows.first / 4 : rows.first;
}

// Sends rows of a level surface to the GL texture from `bytes`, which hold them from the first;
// only those rows, so that a large level can be filled a band at a time.
void send_rows(GlTextureObject& gl, GLenum face_target, const CpuSurface& surface, ChangedSpan rows,
    const uint8_t* bytes)
{
    const SurfaceDesc desc = surface.desc();
    // Counts stored rows, not pixel rows. For pixel rows 4 to 12 of a block format, where
    // format_rows gives 3 for the end, this is 3 - 1 = 2 block rows.
    const uint32_t row_count = format_rows(desc.format, rows.end) - first_stored_row(desc.format, rows);
    gl.fill_level(face_target, surface.level(), rows.first, 0, desc.width, rows.end - rows.first, 1, bytes,
        surface.pitch() * row_count);
}

// Sends the rows of a level surface an unlock changed, from its CPU copy.
void fill_rows(GlTextureObject& gl, GLenum face_target, CpuSurface& surface, ChangedSpan rows)
{
    // Held as size_t so that the byte offset is not computed in 32 bits.
    const size_t first = first_stored_row(surface.desc().format, rows);
    send_rows(gl, face_target, surface, rows, surface.bytes() + first * surface.pitch());
}

}  // namespace

namespace {

// Lists the levels from the largest down, each with its size in bytes, as the storage order needs
// them.
std::vector<StorageLevel> storage_levels(CpuTexture& texture)
{
    std::vector<StorageLevel> levels;
    for (uint32_t i = 0; i < texture.level_count(); ++i) {
        const CpuSurface& level = texture.level(i);
        const SurfaceDesc desc = level.desc();
        levels.push_back({desc.width, desc.height, level.pitch() * format_rows(desc.format, desc.height)});
    }
    return levels;
}

// Runs in GlTexture's initialiser list, after the CpuTexture base, whose levels it reads. With a
// storage thread the texture is only ordered here; without one it is created at once.
GlTextureObject flat_texture_object(CpuTexture& texture, uint32_t usage, uint32_t format, GlStorageThread* storage)
{
    if (storage == nullptr)
        return GlTextureObject(GL_TEXTURE_2D, format, usage, texture.level_count());
    return GlTextureObject(storage->order(format, usage, storage_levels(texture)), format, usage);
}

}  // namespace

GlTexture::GlTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
    PoolCounter counter, GlStorageThread* storage)
    : CpuTexture(width, height, levels, usage, format, pool, std::move(counter)),
      gl_(flat_texture_object(*this, usage, format, storage)),
      direct_((pool == pool_default || pool == pool_managed) && (usage & usage_dynamic) == 0)
{
    // GL storage without contents: the CPU copy is made, zeroed, only when a lock asks for it.
    if (storage == nullptr) {
        // Skipped for ordered storage, as define() calls name() and would collect the pending
        // texture immediately.
        for (uint32_t i = 0; i < level_count(); ++i)
            define(i, nullptr);
    }
}

// Copies the changed rows from the CPU copy. A render target is left alone, so its drawn contents
// are not overwritten.
void GlTexture::level_unlocked(uint32_t face, uint32_t index, ChangedSpan rows)
{
    if (gl_.render_target())
        return;
    fill_rows(gl_, GL_TEXTURE_2D, level(index), rows);
    gl_.generate_mipmaps_if_asked(index);
}

// Sends the caller's bytes without going through a CPU copy. False means nothing was sent: the
// texture is a render target, is dynamic, or is in a pool other than default and managed.
bool GlTexture::level_written(uint32_t face, uint32_t index, ChangedSpan rows, const uint8_t* bytes)
{
    if (!direct_ || gl_.render_target())
        return false;
    send_rows(gl_, GL_TEXTURE_2D, level(index), rows, bytes);
    gl_.generate_mipmaps_if_asked(index);
    return true;
}

// Rows sent by level_written exist only in GL, so a new CPU copy is filled from there; otherwise a
// later unlock could send zeros over them.
void GlTexture::level_copy_made(uint32_t face, uint32_t index, uint8_t* bytes)
{
    if (direct_ && !gl_.render_target())
        gl_.read_level(GL_TEXTURE_2D, index, bytes);
}

void GlTexture::define(uint32_t index, const uint8_t* bytes)
{
    const SurfaceDesc desc = level(index).desc();
    gl_.define_level(GL_TEXTURE_2D, index, desc.width, desc.height, 1, bytes,
        level(index).pitch() * format_rows(desc.format, desc.height));
}

GlCubeTexture::GlCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
    PoolCounter counter)
    : CpuCubeTexture(edge, levels, usage, format, pool, std::move(counter)),
      gl_(GL_TEXTURE_CUBE_MAP, format, usage, level_count())
{
    // Every face needs all its levels defined, or GL treats the cube as incomplete.
    for (uint32_t face = 0; face < 6; ++face) {
        for (uint32_t i = 0; i < level_count(); ++i)
            define(face, i, nullptr);
    }
}

void GlCubeTexture::level_unlocked(uint32_t face, uint32_t index, ChangedSpan rows)
{
    // GL numbers the six face targets consecutively from positive X, so face 3 is negative Y.
    fill_rows(gl_, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, face_level(face, index), rows);
}

void GlCubeTexture::define(uint32_t face, uint32_t index, const uint8_t* bytes)
{
    CpuSurface& surface = face_level(face, index);
    const SurfaceDesc desc = surface.desc();
    gl_.define_level(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, index, desc.width, desc.height, 1, bytes,
        surface.pitch() * format_rows(desc.format, desc.height));
}

namespace {

uint32_t level_size(const VolumeDesc& desc)
{
    return format_pitch(desc.format, desc.width) * format_rows(desc.format, desc.height) * desc.depth;
}

}  // namespace

GlVolumeTexture::GlVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
    uint32_t format, uint32_t pool, PoolCounter counter)
    : CpuVolumeTexture(width, height, depth, levels, usage, format, pool, std::move(counter)),
      gl_(GL_TEXTURE_3D, format, usage, level_count())
{
    for (uint32_t i = 0; i < level_count(); ++i)
        define(i, nullptr);
}

// The changed span counts slices here, not rows, and whole slices are sent. For slices 3 to 5 the
// source starts at 3 * slice bytes and 2 * slice bytes go to z offset 3.
void GlVolumeTexture::level_unlocked(uint32_t index, ChangedSpan slices)
{
    VolumeDesc desc{};
    level_desc(index, &desc);
    const uint32_t slice = format_pitch(desc.format, desc.width) * format_rows(desc.format, desc.height);
    gl_.fill_level(GL_TEXTURE_3D, index, 0, slices.first, desc.width, desc.height, slices.end - slices.first,
        level_bytes(index) + static_cast<size_t>(slices.first) * slice, slice * (slices.end - slices.first));
}

void GlVolumeTexture::define(uint32_t index, const uint8_t* bytes)
{
    VolumeDesc desc{};
    level_desc(index, &desc);
    gl_.define_level(GL_TEXTURE_3D, index, desc.width, desc.height, desc.depth, bytes, level_size(desc));
}

// The type's value is the sample count. Anything below multisample_2_samples gives 0, which makes
// plain single-sampled storage.
GLsizei sample_count(const SurfaceDesc& desc)
{
    return desc.multisample_type >= multisample_2_samples ? static_cast<GLsizei>(desc.multisample_type) : 0;
}

// Usage decides what name_ is: a renderbuffer for depth, a texture for a render target. With
// neither flag no GL object is made.
GlSurface::GlSurface(const SurfaceDesc& desc, PoolCounter counter) : CpuSurface(nullptr, nullptr, desc, 0, 0, std::move(counter))
{
    const auto width = static_cast<GLsizei>(desc.width);
    const auto height = static_cast<GLsizei>(desc.height);
    if ((desc.usage & usage_depthstencil) != 0) {
        glGenRenderbuffers(1, &name_);
        glBindRenderbuffer(GL_RENDERBUFFER, name_);
        // Every depth format is kept as 24-bit depth with 8-bit stencil.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, sample_count(desc), GL_DEPTH24_STENCIL8, width, height);
    } else if ((desc.usage & usage_rendertarget) != 0) {
        GlFormat gl{};
        // A format GL cannot store falls back to a8r8g8b8, so gl is filled in either way.
        if (!gl_format(desc.format, &gl))
            gl_format(fmt_a8r8g8b8, &gl);
        glGenTextures(1, &name_);
        glBindTexture(GL_TEXTURE_2D, name_);
        // Only level 0 exists, so the mipmap chain has to end there for the texture to be
        // complete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl.internal_format), width, height, 0, gl.format, gl.type,
            nullptr);
        // The multisampled storage comes in addition to the texture, which stays single-sampled.
        if (sample_count(desc) != 0) {
            glGenRenderbuffers(1, &multisampled_);
            glBindRenderbuffer(GL_RENDERBUFFER, multisampled_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, sample_count(desc), gl.internal_format, width, height);
        }
    }
}

GlSurface::~GlSurface()
{
    // Must test the same flag as the constructor, since texture and renderbuffer names are
    // separate in GL and the same number may exist in both.
    if ((desc().usage & usage_depthstencil) != 0)
        glDeleteRenderbuffers(1, &name_);
    else if (name_ != 0)
        glDeleteTextures(1, &name_);
    if (multisampled_ != 0)
        glDeleteRenderbuffers(1, &multisampled_);
}

// The multisampled renderbuffer, when there is one, takes precedence over the texture. Depth
// surfaces never set it, because their samples are in name_ itself.
GlImage GlSurface::image() const
{
    if (multisampled_ != 0)
        return {multisampled_, GL_RENDERBUFFER, 0, false};
    const bool depth = (desc().usage & usage_depthstencil) != 0;
    return {name_, depth ? static_cast<GLenum>(GL_RENDERBUFFER) : static_cast<GLenum>(GL_TEXTURE_2D), 0, depth};
}

// Returns null for a null texture or one of another class. The pointer is into the texture and is
// valid only as long as it lives.
GlTextureObject* gl_texture_of(BaseTexture* texture)
{
    if (auto* flat = dynamic_cast<GlTexture*>(texture))
        return &flat->gl();
    if (auto* cube = dynamic_cast<GlCubeTexture*>(texture))
        return &cube->gl();
    if (auto* volume = dynamic_cast<GlVolumeTexture*>(texture))
        return &volume->gl();
    return nullptr;
}

// Stand-alone surfaces are tried first, because a GlSurface is also a CpuSurface but has no owner
// texture. A name of 0 means the surface has no GL image. For a texture level, the image names the
// owner's texture plus the level and, for cubes, the face.
GlImage gl_image_of(Surface* surface)
{
    if (auto* stand_alone = dynamic_cast<GlSurface*>(surface))
        return stand_alone->image();
    auto* level = dynamic_cast<CpuSurface*>(surface);
    if (level == nullptr)
        return {0, 0, 0, false};
    if (auto* flat = dynamic_cast<GlTexture*>(level->owner_texture()))
        return {flat->gl().name(), GL_TEXTURE_2D, static_cast<GLint>(level->level()), false};
    if (auto* cube = dynamic_cast<GlCubeTexture*>(level->owner_texture()))
        return {cube->gl().name(), GL_TEXTURE_CUBE_MAP_POSITIVE_X + level->face(), static_cast<GLint>(level->level()),
            false};
    return {0, 0, 0, false};
}

// Unlike compile_stage, a failed shader is kept along with its log, and compiled_ records the
// outcome.
GlShaderStage::GlShaderStage(GLenum stage, const std::string& source, uint32_t serial)
    : name_(glCreateShader(stage)), serial_(serial)
{
    const char* text = source.c_str();
    glShaderSource(name_, 1, &text, nullptr);
    glCompileShader(name_);
    GLint status = 0;
    glGetShaderiv(name_, GL_COMPILE_STATUS, &status);
    compiled_ = status == GL_TRUE;
    if (!compiled_) {
        GLint length = 0;
        glGetShaderiv(name_, GL_INFO_LOG_LENGTH, &length);
        // GL's length includes the terminating zero; at least one byte is kept so that there is
        // always a buffer to pass.
        log_.resize(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(name_, length, nullptr, log_.data());
    }
}

GlShaderStage::~GlShaderStage()
{
    glDeleteShader(name_);
}

// The macro renames the user's main so that a new main can call it and then apply df_fix, which
// clip_fix_source supplies. The #line directive makes compile errors count from the user's first
// line. The source must not carry its own #version, which has to come first.
std::string user_vertex_source(const char* source)
{
    return std::string("#version 330 core\n"
                       "uniform vec4 vc[256];\n"
                       "#define main df_user_main\n#line 1\n")
        + source + "\n#undef main\n" + clip_fix_source
        + "void main()\n{\n    df_user_main();\n    gl_Position = df_fix(gl_Position);\n}\n";
}

// The user's code must write its colour to o_color, which the added main then alters. Linear fog
// from 10 to 20 at distance 15 gives f = 0.5, an even mix; f = 1 keeps the colour unfogged. Fog
// changes only rgb, so it does not influence the alpha test. An alpha of 0.5 becomes floor(128.0)
// = 128, which passes function 7 against a reference of 128 but fails function 5.
std::string user_pixel_source(const char* source)
{
    // After the user's main, as the fixed-function pixel stage would: table fog, then the
    // alpha test against the byte the target would store. df_pixel_tests: x the compare
    // function (0: no test), y the table fog mode (0: none), z 1 when fog counts eye depth.
    return std::string("#version 330 core\n"
                       "uniform vec4 pc[32];\n"
                       "layout(location = 0) out vec4 o_color;\n"
                       "#define main df_user_main\n#line 1\n")
        + source + R"(
#undef main
uniform ivec3 df_pixel_tests;
uniform float df_alpha_ref;
uniform vec4 df_fog;
uniform vec4 df_fog_color;
bool df_alpha_passes(float alpha)
{
    float a = floor(alpha * 255.0 + 0.5);
    switch (df_pixel_tests.x) {
    case 1: return false;
    case 2: return a < df_alpha_ref;
    case 3: return a == df_alpha_ref;
    case 4: return a <= df_alpha_ref;
    case 5: return a > df_alpha_ref;
    case 6: return a != df_alpha_ref;
    case 7: return a >= df_alpha_ref;
    default: return true;
    }
}
void main()
{
    df_user_main();
    if (df_pixel_tests.y != 0) {
        float d = df_pixel_tests.z != 0 ? 1.0 / gl_FragCoord.w : gl_FragCoord.z;
        float f = df_pixel_tests.y == 1 ? exp(-d * df_fog.z)
            : df_pixel_tests.y == 2 ? exp(-pow(d * df_fog.z, 2.0)) : (df_fog.y - d) / (df_fog.y - df_fog.x);
        o_color.rgb = mix(df_fog_color.rgb, o_color.rgb, clamp(f, 0.0, 1.0));
    }
    if (!df_alpha_passes(o_color.a))
        discard;
}
)";
}

GlQuery::GlQuery(uint32_t type) : type_(type)
{
    // Only occlusion queries need a query object; event queries use a fence, made when they are
    // issued.
    if (type_ == query_occlusion)
        glGenQueries(1, &name_);
}

GlQuery::~GlQuery()
{
    if (name_ != 0)
        glDeleteQueries(1, &name_);
    if (fence_ != nullptr)
        glDeleteSync(fence_);
}

Result GlQuery::issue(uint32_t flags)
{
    if (type_ == query_event) {
        if ((flags & issue_end) != 0) {
            // A repeated end replaces the fence, so the query then tracks the latest one.
            if (fence_ != nullptr)
                glDeleteSync(fence_);
            fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        }
        return ok;
    }
    if ((flags & issue_begin) != 0) {
        // GL refuses to begin a query while one is active on the same target, so a restart ends
        // the running one first.
        if (active_)
            glEndQuery(GL_SAMPLES_PASSED);
        glBeginQuery(GL_SAMPLES_PASSED, name_);
        active_ = true;
    }
    // An end without a begin is ignored. Both flags in one call begin and end the query at once,
    // counting nothing.
    if ((flags & issue_end) != 0 && active_) {
        glEndQuery(GL_SAMPLES_PASSED);
        active_ = false;
    }
    return ok;
}

// Never waits: ok_false means the result is not there yet and the caller should ask again. Data is
// written only when the buffer holds at least four bytes, but ok is returned either way.
Result GlQuery::get_data(void* data, uint32_t size, uint32_t flags)
{
    if (type_ == query_event) {
        // The timeout of 0 makes this a poll. The flush bit pushes queued commands out, as an
        // unflushed fence might never signal. An event that was never issued counts as done.
        if (fence_ != nullptr && glClientWaitSync(fence_, (flags & getdata_flush) != 0 ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, 0)
                == GL_TIMEOUT_EXPIRED)
            return ok_false;
        if (data != nullptr && size >= sizeof(uint32_t)) {
            const uint32_t done = 1;
            std::memcpy(data, &done, sizeof done);
        }
        return ok;
    }
    // GL cannot return the result of a query that is still counting, so it has to be ended first.
    if (active_)
        return err_invalid_call;
    GLuint ready = 0;
    // Asking for availability first avoids the stall that reading GL_QUERY_RESULT too early would
    // cause.
    glGetQueryObjectuiv(name_, GL_QUERY_RESULT_AVAILABLE, &ready);
    if (ready == 0)
        return ok_false;
    GLuint samples = 0;
    glGetQueryObjectuiv(name_, GL_QUERY_RESULT, &samples);
    if (data != nullptr && size >= sizeof(uint32_t))
        std::memcpy(data, &samples, sizeof samples);
    return ok;
}

}  // namespace platform::gpu

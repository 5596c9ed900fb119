// The renderer's texture table: loading and sharing by name, reference counts, binding, locking,
// idle eviction and the remaking of textures after a device reset.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/sys/timer.h"
#include "render/engine_log.h"
#include "render/gfx_d3d.h"

namespace gpu = platform::gpu;

namespace {

// Milliseconds, five minutes: an entry last used at 100000 is kept through 399999 and evicted from
// 400000 on.
constexpr uint32_t idle_eviction_ms = 300000;

// Accepts both kinds of slash, so "a\b/c.tga" gives "c.tga"; a name without a separator comes back
// whole. The result points into the argument and lives no longer than it.
const char* after_last_separator(const char* file)
{
    const char* name = file;
    for (const char* p = file; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/')
            name = p + 1;
    }
    return name;
}

void copy_name(TextureEntry& entry, const char* name)
{
    std::snprintf(entry.name, sizeof entry.name, "%s", name);
}

// Surfaces cannot be bound to a stage, so they give null just as a missing object does; callers
// test the result or bind nothing.
gpu::BaseTexture* as_texture(gpu::Resource* object)
{
    if (object == nullptr || object->type() == gpu::rtype_surface)
        return nullptr;
    return static_cast<gpu::BaseTexture*>(object);
}

}  // namespace

// Null covers both a handle out of range and an empty slot. The table holds its entries through
// unique_ptr, so a returned pointer survives the table growing, but not the deletion of its entry.
TextureEntry* GfxD3D::entryAt(int texture) const
{
    if (texture < 0 || texture >= static_cast<int>(textures.size()))
        return nullptr;
    return textures[texture].get();
}

// Takes over the caller's reference to the object and starts the entry with one reference of its
// own. Callers fill in name, owner and load state afterwards.
int GfxD3D::addTextureEntry(gpu::Resource* object, uint32_t flags)
{
    auto entry = std::make_unique<TextureEntry>();
    entry->references = 1;
    entry->surface = (flags & (TEX_SURFACE | TEX_BITMAP_SURFACE)) != 0;
    // Size and format come from the finished object, not from the request, since loading may have
    // settled on others. A deferred texture has no object to ask yet.
    if ((flags & TEX_DEFERRED) == 0 && object != nullptr) {
        const TextureObjectDesc desc = describe_texture_object(object);
        entry->width = static_cast<int32_t>(desc.width);
        entry->height = static_cast<int32_t>(desc.height);
        entry->format = desc.format;
    }
    entry->bitsPerPixel = 32;
    entry->flags = flags;
    entry->object = object;
    entry->serial = ++textureSerial;
    // The highest empty slot is reused; the table grows only when none is empty.
    int slot = static_cast<int>(textures.size()) - 1;
    // With five slots of which 1 and 3 are empty, this stops at 3. With none empty it runs down to
    // -1, and the new entry gets slot 5.
    while (slot >= 0 && textures[slot] != nullptr)
        --slot;
    if (slot < 0) {
        slot = static_cast<int>(textures.size());
        textures.emplace_back();
    }
    entry->handle = slot;
    std::snprintf(entry->name, sizeof entry->name, "Bitmap %d", slot);
    textures[slot] = std::move(entry);
    return slot;
}

int GfxD3D::addFileTexture(const TextureRequest& request, gpu::Resource* object)
{
    const int handle = addTextureEntry(object, request.flags);
    TextureEntry& entry = *textures[handle];
    // A size of -1 and a format of 0 mean not known yet: passed on in the streaming request, they
    // make the decoder take the file's own.
    if ((request.flags & TEX_DEFERRED) != 0) {
        entry.width = -1;
        entry.height = -1;
        entry.format = 0;
    }
    copy_name(entry, request.name.c_str());
    entry.fromFile = true;
    entry.loaded = true;
    entry.owner = this;
    entry.lastUse = platform::system_time_ms();
    entry.pinned = (request.flags & TEX_PINNED) != 0;
    // While a level loads, objects wait for their first use unless loads are immediate.
    if ((request.flags & TEX_DEFERRED) != 0 || (isLoading() && !immediateLoad)) {
        // The object has served its purpose by now: addTextureEntry read its size and format,
        // which ensureLoaded hands back to the loader when the texture is first used.
        if (entry.object != nullptr)
            entry.object->release();
        entry.object = nullptr;
        entry.loaded = false;
    }
    return handle;
}

// Directories are dropped before the lookup, so the same bare name under two paths shares one
// entry if size and flags agree. A deferred load returns a handle without opening the file.
int GfxD3D::loadTexture(const char* file, int format, uint32_t flags, int width_, int height_)
{
    if (file == nullptr)
        return -1;
    checkDevice();
    TextureRequest request;
    request.name = after_last_separator(file);
    request.format = static_cast<uint32_t>(format != 0 ? format : defaultTextureFormat);
    request.flags = flags;
    request.width = width_;
    request.height = height_;
    const int found = findTexture(request.name.c_str(), false, width_, height_, flags);
    // A hit may be an evicted entry, so it is loaded again before being shared. It also adds a
    // reference, so each successful load needs its own releaseTexture.
    if (TextureEntry* entry = entryAt(found)) {
        if ((flags & TEX_DEFERRED) == 0)
            ensureLoaded(entry);
        ++entry->references;
        return found;
    }
    gpu::Resource* object = nullptr;
    if ((flags & TEX_DEFERRED) == 0) {
        object = load_texture_file(*this, request);
        if (object == nullptr)
            return -1;
    }
    return addFileTexture(request, object);
}

// Linear search for an entry of this renderer with the same name, ignoring case. A width or height
// of 0 matches whatever the entry has.
int GfxD3D::findTexture(const char* name, bool localOnly, int width_, int height_, uint32_t flags)
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < textures.size(); ++i) {
        const TextureEntry* entry = textures[i].get();
        if (entry == nullptr)
            continue;
        const int w = width_ != 0 ? width_ : entry->width;
        const int h = height_ != 0 ? height_ : entry->height;
        // The cast tests the top bit: flags with it set are replaced by the entry's own, so the
        // comparison below finds no difference and any flags match.
        const uint32_t f = static_cast<int32_t>(flags) < 0 ? entry->flags : flags;
        if (strcasecmp(entry->name, name) == 0 && ((f ^ entry->flags) & ~TEX_MATCH_IGNORED) == 0 &&
            w == entry->width && h == entry->height && entry->owner == this)
            return static_cast<int>(i);
    }
    return -1;
}

int GfxD3D::createTextureFromBitmap(const GfxBitmap* bitmap, int format, uint32_t flags)
{
    checkDevice();
    uint32_t settled = static_cast<uint32_t>(format != 0 ? format : defaultTextureFormat);
    gpu::Result error = gpu::ok;
    gpu::Resource* object = LoadBMPSurface(*this, bitmap, settled, flags, &error);
    // Only a failed surface creation fills in the error, so a null object can come with error
    // still ok; the last error is then left as it was.
    if (object == nullptr) {
        if (gpu::failed(error))
            setLastError(error);
        return -1;
    }
    const int handle = addTextureEntry(object, flags);
    TextureEntry& entry = *textures[handle];
    entry.loaded = true;
    entry.owner = this;
    entry.lastUse = platform::system_time_ms();
    entry.pinned = (flags & TEX_PINNED) != 0;
    return handle;
}

int GfxD3D::createTexture(int width_, int height_, const char* name, int format, uint32_t flags)
{
    checkDevice();
    if (width_ <= 0 || height_ <= 0)
        return -1;
    // Surfaces and render targets are made without their pixels being read: for them a blank of
    // the whole size would only be fresh memory to fault in (the virtual back buffer's 3 MB).
    static constexpr uint8_t unread_pixels = 0;
    std::vector<uint8_t> blank;
    // Four bytes a pixel, zeroed by resize: 512 by 256 takes 524288. The factors are widened
    // before multiplying so that the product is not formed in int.
    if (bitmap_pixels_read(flags))
        blank.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    const GfxBitmap bitmap{width_, height_, width_ * 4, blank.empty() ? &unread_pixels : blank.data()};
    const int handle = createTextureFromBitmap(&bitmap, format, flags);
    if (handle >= 0 && name != nullptr)
        copy_name(*textures[handle], name);
    return handle;
}

// The copy is a separate entry with its own reference, made through createTexture. It is not
// marked as coming from a file, so evictIdleTextures and reloadTextures pass it over.
int GfxD3D::duplicateTexture(int texture)
{
    checkDevice();
    const TextureEntry* source = entryAt(texture);
    if (source == nullptr)
        return -1;
    const int copy = createTexture(source->width, source->height, source->name, static_cast<int>(source->format),
        source->flags & ~TEX_KEEP_FORMAT);
    if (copy < 0)
        return -1;
    // The source pointer is still good here although createTexture may have grown the table,
    // because growth moves the unique_ptrs and not the entries.
    copyTexture(copy, texture, 0, 0, 0, 0, source->width, source->height, 0);
    // The copy went into the top level; the lower levels follow from it.
    TextureEntry& entry = *textures[copy];
    auto* const made = static_cast<gpu::Texture*>(as_texture(entry.object));
    if (!entry.surface && made != nullptr && made->level_count() > 1) {
        const gpu::Result result = regenerate_lower_levels(*made);
        if (gpu::failed(result)) {
            setLastError(result);
            return -1;
        }
    }
    return copy;
}

void GfxD3D::addTextureRef(int texture)
{
    if (TextureEntry* entry = entryAt(texture))
        ++entry->references;
}

// An entry that is not loaded (evicted, deferred or released by a reset) still gives up its
// reference, so a texture evicted while idle does not stay in the table for ever.
void GfxD3D::releaseTexture(int texture)
{
    TextureEntry* entry = entryAt(texture);
    if (entry == nullptr)
        return;
    // Clamped at 0 because an entry with TEX_KEEP_ENTRY stays in the table without references and
    // may be released again. A later loadTexture can find it, reload it and bring the count back
    // to 1.
    entry->references = std::max(entry->references - 1, 0);
    if (entry->references > 0)
        return;
    if (entry->object != nullptr)
        entry->object->release();
    entry->object = nullptr;
    entry->loaded = false;
    if ((entry->flags & TEX_KEEP_ENTRY) == 0)
        deleteTextureEntry(texture);
}

void GfxD3D::deleteTextureEntry(int texture)
{
    // Done before the slot is emptied, since addTextureEntry may give the same handle to another
    // texture next.
    dropStreamRequest(texture);
    textures[texture].reset();
}

void GfxD3D::setTexture(int texture, int stage)
{
    // A negative handle unbinds every stage, not just the given one; stage -1 then leaves the
    // colour operations alone, while another value disables that stage's.
    if (texture < 0) {
        if (device == nullptr)
            return;
        for (uint32_t s = 0; s < gpu::max_texture_stages; ++s)
            device->set_texture(s, nullptr);
        if (stage != -1)
            setTextureStageState(stage, gpu::tss_colorop, gpu::top_disable);
        return;
    }
    TextureEntry* entry = entryAt(texture);
    if (entry == nullptr || device == nullptr || stage < 0 || stage >= static_cast<int>(gpu::max_texture_stages))
        return;
    if (!entry->loaded)
        ensureLoaded(entry);
    entry->lastUse = gfx_frame_time;
    setTextureStageState(stage, gpu::tss_colorop, gpu::top_modulate);
    // The object may still be null here, while a deferred texture streams or a level loads; the
    // stage then has no texture until a later call finds one.
    device->set_texture(static_cast<uint32_t>(stage), as_texture(entry->object));
}

// Locks the top level only. A non-null result must be paired with unlockTexture; null means a bad
// handle, an object not there yet, or a failed lock.
void* GfxD3D::lockTexture(int texture, int* format, int* pitch)
{
    TextureEntry* entry = entryAt(texture);
    if (entry == nullptr)
        return nullptr;
    if (!entry->loaded)
        ensureLoaded(entry);
    entry->lastUse = gfx_frame_time;
    if (entry->object == nullptr)
        return nullptr;
    gpu::LockedRect locked{};
    // Stays in force for volume textures, which neither branch below handles, so they end in the
    // null return.
    gpu::Result result = gpu::err_invalid_call;
    if (entry->object->type() == gpu::rtype_surface)
        result = static_cast<gpu::Surface*>(entry->object)->lock_rect(&locked, nullptr, 0);
    else if (entry->object->type() == gpu::rtype_texture)
        result = static_cast<gpu::Texture*>(entry->object)->lock_rect(0, &locked, nullptr, 0);
    if (gpu::failed(result))
        return nullptr;
    if (format != nullptr)
        *format = static_cast<int>(entry->format);
    if (pitch != nullptr)
        *pitch = locked.pitch;
    return locked.bits;
}

int GfxD3D::unlockTexture(int texture, int ignored)
{
    TextureEntry* entry = entryAt(texture);
    if (entry == nullptr || entry->object == nullptr)
        return gpu::err_invalid_call;
    if (entry->object->type() == gpu::rtype_surface)
        return static_cast<gpu::Surface*>(entry->object)->unlock_rect();
    if (entry->object->type() == gpu::rtype_texture)
        return static_cast<gpu::Texture*>(entry->object)->unlock_rect(0);
    return gpu::err_invalid_call;
}

// False means only that the handle was null or the file could not be loaded now. True does not
// promise an object: it may be queued for streaming or held back by level loading, so callers
// check the object themselves.
bool GfxD3D::ensureLoaded(TextureEntry* entry)
{
    if (entry == nullptr)
        return false;
    if (entry->loaded || !entry->fromFile || (isLoading() && !immediateLoad))
        return true;
    if ((entry->flags & TEX_DEFERRED) != 0) {
        streamLock.enter();
        const auto queued = [entry](const auto& item) { return item.handle == entry->handle; };
        // A deferred entry stays unloaded from queueing until its object is made, and setTexture
        // may ask every frame meanwhile. Checking all three stages of that path keeps it from
        // being queued twice.
        const bool known = std::any_of(streamQueue.begin(), streamQueue.end(), queued) ||
                           std::any_of(streamedTextures.begin(), streamedTextures.end(), queued) ||
                           (uploading != nullptr && queued(*uploading));
        if (!known) {
            // The request holds its own copy of the name and numbers, so reading the file does not
            // depend on the entry staying alive.
            streamQueue.push_back({entry->handle, entry->serial,
                {entry->name, entry->format, entry->flags, entry->width, entry->height}});
        }
        streamLock.leave();
        // Signalled once for each request pushed, and after leaving the lock so that the woken
        // thread does not run straight into it.
        if (!known && streamSemaphore != nullptr)
            streamSemaphore->release(1);
        return true;
    }
    gpu::Resource* object = load_texture_file(*this,
        {entry->name, entry->format, entry->flags, entry->width, entry->height});
    if (object == nullptr) {
        engine_log.writeText("Can't create surface during re-loading routine: ", entry->name);
        return false;
    }
    entry->object = object;
    entry->loaded = true;
    entry->lastUse = gfx_frame_time;
    return true;
}

// Reads each file again on the calling thread, deferred textures included, with the size and
// format recorded in the entry. Handles and reference counts stay as they were.
void GfxD3D::reloadTextures()
{
    for (const std::unique_ptr<TextureEntry>& entry : textures) {
        if (entry == nullptr || entry->name[0] == '\0' || !entry->fromFile)
            continue;
        if (entry->object != nullptr)
            entry->object->release();
        entry->object = load_texture_file(*this,
            {entry->name, entry->format, entry->flags, entry->width, entry->height});
        entry->loaded = entry->object != nullptr;
        if (entry->object == nullptr) {
            engine_log.writeText("Texture reload failed: ", entry->name);
            return;
        }
        engine_log.writeText("Texture reloaded: ", entry->name);
    }
}

TextureEntry* GfxD3D::textureEntry(int texture)
{
    return entryAt(texture);
}

// Counts slots, empty ones included, so it is the upper bound for walking handles and not the
// number of live textures.
int GfxD3D::textureCount() const
{
    return static_cast<int>(textures.size());
}

int GfxD3D::textureWidth(int texture) const
{
    const TextureEntry* entry = entryAt(texture);
    return entry != nullptr ? entry->width : 0;
}

int GfxD3D::textureHeight(int texture) const
{
    const TextureEntry* entry = entryAt(texture);
    return entry != nullptr ? entry->height : 0;
}

int GfxD3D::textureBytes(int texture) const
{
    const TextureEntry* entry = entryAt(texture);
    // Top level only, from the recorded size, so an evicted texture still counts: 256 by 128 at 32
    // bits gives 131072.
    return entry != nullptr ? entry->width * entry->height * entry->bitsPerPixel / 8 : 0;
}

int GfxD3D::textureFormat(int texture) const
{
    const TextureEntry* entry = entryAt(texture);
    // No entry gives -1 rather than 0, because 0 is the format recorded for a deferred texture
    // that has not arrived.
    return entry != nullptr ? static_cast<int>(entry->format) : -1;
}

int GfxD3D::textureProperty(int texture) const
{
    const TextureEntry* entry = entryAt(texture);
    return entry != nullptr ? entry->property[0] : 0;
}

int GfxD3D::textureProperty2(int texture) const
{
    const TextureEntry* entry = entryAt(texture);
    return entry != nullptr ? entry->property[1] : 0;
}

void GfxD3D::evictIdleTextures()
{
    for (const std::unique_ptr<TextureEntry>& entry : textures) {
        // Only textures with a file behind them can be brought back, so those made from bitmaps
        // are kept, as are surfaces and pinned entries.
        if (entry == nullptr || !entry->fromFile || !entry->loaded || entry->object == nullptr || entry->surface ||
            entry->pinned)
            continue;
        if (gfx_frame_time - entry->lastUse < idle_eviction_ms)
            continue;
        // Only the object goes. The entry keeps its handle, name, size and references, and the
        // next setTexture or lockTexture loads it again through ensureLoaded.
        entry->object->release();
        entry->object = nullptr;
        entry->loaded = false;
    }
}

// Works on every entry without a loaded object, so file textures evicted for idleness are read
// again here too.
void GfxD3D::recreateDefaultPoolTextures()
{
    for (const std::unique_ptr<TextureEntry>& entry : textures) {
        if (entry == nullptr || entry->loaded)
            continue;
        if (entry->fromFile) {
            // These are left for ensureLoaded, which loads or queues them at their next use.
            if ((entry->flags & (TEX_DEFERRED | TEX_PINNED)) != 0)
                continue;
            entry->object = load_texture_file(*this,
                {entry->name, entry->format, entry->flags, entry->width, entry->height});
        } else {
            // Bitmap textures come back blank, as their pixels are not kept; whoever drew them
            // must do so again. A negative size is raised to 0, since as size_t it would become an
            // enormous allocation.
            const std::vector<uint8_t> blank(static_cast<size_t>(std::max(entry->width, 0)) *
                                             static_cast<size_t>(std::max(entry->height, 0)) * 4);
            const GfxBitmap bitmap{entry->width, entry->height, entry->width * 4, blank.data()};
            // A local copy, because LoadBMPSurface overwrites it with the format it settles on;
            // the entry keeps the one it had.
            uint32_t format = entry->format;
            gpu::Result error = gpu::ok;
            entry->object = LoadBMPSurface(*this, &bitmap, format, entry->flags, &error);
        }
        entry->loaded = entry->object != nullptr;
    }
}

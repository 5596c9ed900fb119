/*
 * Loads numbered pictures as renderer textures and hands them out by frame number. Loading settles
 * on one extension from frame 00, then takes frames in order, so the list has no gaps and its
 * index is the frame number.
 */
#include "model/frame_sequence.h"

#include <cstdio>

#include "core/file_layer.h"
#include "platform/gpu/device_types.h"
#include "render/engine_log.h"
#include "render/gfx.h"

namespace {

// The name of frame i; false when it does not fit.
bool sequence_frame_name(char (&out)[64], const char* base, int i, const char* extension)
{
    // At least two digits: "fire" and 3 give "fire03.tga", 100 gives "fire100.tga". A name may
    // have 63 characters, the last byte being the terminator.
    const int length = std::snprintf(out, sizeof out, "%s%2.2d.%s", base, i, extension);
    return length > 0 && static_cast<size_t>(length) < sizeof out;
}

}  // namespace

int FrameSequence::load(const char* base, int max)
{
    // Frees the earlier series first, so an object can be loaded again.
    release();
    char name[64];
    const char* extension = nullptr;
    for (const char* candidate : {"bmp", "tga", "png"}) {
        if (sequence_frame_name(name, base, 0, candidate) && fsmgr_exists(name)) {
            extension = candidate;
            break;
        }
    }
    // A missing renderer also gives 1.
    if (extension == nullptr || renderer == nullptr)
        return 1;
    for (int i = 0; i < max; ++i) {
        if (!sequence_frame_name(name, base, i, extension) || !fsmgr_exists(name))
            break;
        const int texture = renderer->loadTexture(name, platform::gpu::fmt_a8r8g8b8, 1, 0, 0);
        if (texture == -1)
            break;
        textures_.push_back(texture);
    }
    return 0;
}

int FrameSequence::frame(int i, bool wrap) const
{
    if (textures_.empty()) {
        engine_log.write("Trying to read uninitialized BMP!");
        return -1;
    }
    if (i < 0)
        return -1;
    const int n = count();
    // With 10 frames, frame 12 gives index 2 when wrapping, else index 9.
    if (i >= n)
        return wrap ? textures_[static_cast<size_t>(i % n)] : textures_.back();
    return textures_[static_cast<size_t>(i)];
}

void FrameSequence::release()
{
    // At shutdown the renderer may be gone with its textures.
    if (renderer != nullptr) {
        for (const int texture : textures_)
            renderer->releaseTexture(texture);
    }
    textures_.clear();
}

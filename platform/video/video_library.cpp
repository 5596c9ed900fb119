/*
 * Loads the four shared libraries at run time and fills one table of function pointers from them,
 * all or nothing. The list macro in the header drives both the members of that table and the
 * lookups here, so a call added to the list is declared and resolved together. The result, good or
 * bad, is kept in a static and handed out by pointer.
 */
#include "platform/video/video_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <optional>

namespace platform {

namespace {

struct LibraryHandles {
    void* avutil;
    void* avcodec;
    void* avformat;
    void* swscale;
};

// By the major versions of the headers this was built with, which name the ABI it expects. Kept
// out of the global scope, so no later library's symbols resolve to them.
void* open_library(const char* soname)
{
    // RTLD_NOW makes a library with unresolved symbols fail here, where it is reported, and not at
    // a later call.
    void* const handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        std::fprintf(stderr, "Video library not opened: %s\n", dlerror());
    return handle;
}

template <typename Call>
bool resolve(void* library, const char* name, Call& call)
{
    call = reinterpret_cast<Call>(dlsym(library, name));
    if (call == nullptr)
        std::fprintf(stderr, "Video library has no %s\n", name);
    return call != nullptr;
}

std::optional<VideoLibrary> open_video_library()
{
    const LibraryHandles libraries{
        open_library("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)),
        open_library("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)),
        open_library("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)),
        open_library("libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)),
    };
    if (libraries.avutil == nullptr || libraries.avcodec == nullptr || libraries.avformat == nullptr ||
        libraries.swscale == nullptr)
        return std::nullopt;
    VideoLibrary calls{};
    bool complete = true;
// `resolve` stands left of the `&&`, so it still runs after a failure and each missing call gets
// its own line.
#define DEEPFIELD_VIDEO_CALL_RESOLVE(library, name) \
    complete = resolve(libraries.library, #name, calls.name) && complete;
    DEEPFIELD_VIDEO_CALLS(DEEPFIELD_VIDEO_CALL_RESOLVE)
#undef DEEPFIELD_VIDEO_CALL_RESOLVE
    if (!complete)
        return std::nullopt;
    return calls;
}

}  // namespace

const VideoLibrary* video_library()
{
    // Initialised once, even with several threads calling; a failed attempt is kept as empty and
    // not tried again.
    static const std::optional<VideoLibrary> calls = open_video_library();
    return calls ? &*calls : nullptr;
}

}  // namespace platform

// Makes the GL storage of large textures on a thread of its own, in a context shared with the
// device's. A driver may allocate and clear every level of a texture in the call that defines it,
// which for a large texture takes several frames' time on the thread that asks; the device's
// thread only takes the finished texture, and fills it a band at a time as before.
#pragma once

#include <SDL.h>
#include <epoxy/gl.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::gpu {

// A level of a texture to make: its size in pixels and in stored bytes.
struct StorageLevel {
    uint32_t width;
    uint32_t height;
    uint32_t bytes;
};

// A flat texture the thread is making; the device's thread takes its name once made.
class PendingStorage {
public:
    // The storage thread: the texture is made and the GL told to finish it.
    void fulfil(GLuint name, GLsync fence);
    // True once the texture is made and the GL has finished making it: taking it now costs the
    // device's thread nothing. Never blocks.
    bool ready() const;
    // The texture's name, waiting for the thread when it is not made yet; later GL commands of
    // the calling context wait for the making.
    GLuint take();

private:
    mutable std::mutex mutex_;
    std::condition_variable made_;
    std::atomic<bool> fulfilled_{false};
    GLuint name_ = 0;
    GLsync fence_ = nullptr;
};

class GlStorageThread {
public:
    // Made on the thread whose context `shared` is current on `window`, which it stays; null when
    // the GL gives no second context sharing its objects.
    static std::unique_ptr<GlStorageThread> start(SDL_Window* window, SDL_GLContext shared);
    // Makes what was ordered, then ends.
    ~GlStorageThread();
    GlStorageThread(const GlStorageThread&) = delete;
    GlStorageThread& operator=(const GlStorageThread&) = delete;

    // Orders a flat texture of the device format `format` with these levels.
    std::shared_ptr<PendingStorage> order(uint32_t format, uint32_t usage, std::vector<StorageLevel> levels);

private:
    struct Order {
        uint32_t format;
        uint32_t usage;
        std::vector<StorageLevel> levels;
        std::shared_ptr<PendingStorage> pending;
    };

    GlStorageThread(SDL_Window* hidden, SDL_GLContext context, bool touch_first);
    // An SDL thread, so that SDL lets go of what it keeps per thread for the current context.
    static int run_thread(void* storage);
    void run();
    void make(const Order& order) const;

    SDL_Window* const hidden_;
    const SDL_GLContext context_;
    // The driver keeps textures in this process's memory: touch it before the driver takes it.
    const bool touch_first_;
    std::mutex mutex_;
    std::condition_variable ordered_;
    std::deque<Order> orders_;
    bool stopping_ = false;
    SDL_Thread* thread_ = nullptr;
};

}  // namespace platform::gpu

#include "platform/gpu/gl_storage_thread.h"

#include "platform/gpu/gl_context.h"
#include "platform/gpu/gl_resources.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace platform::gpu {

namespace {

// A software rasteriser allocates and clears every level of a texture while the GL holds the lock
// that every context of the share group also takes to validate a draw, so the device's frame
// waits for the whole of it; most of that time is the kernel mapping fresh pages on their first
// touch (up to hundreds of milliseconds for a large texture). The renderer's name is all that tells one.
bool software_rasteriser()
{
    const auto* const name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name != nullptr && (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr);
}

// The largest block the C library can be told to keep in its heap rather than map on its own.
constexpr size_t largest_kept_block = size_t{32} << 20;

// Keeps blocks the size of a large texture in the heap, and freed ones mapped, so that a block the
// thread touched and freed is what the driver's allocation of the same size gets back.
void keep_texture_blocks_mapped()
{
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(largest_kept_block));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * largest_kept_block));
}

struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};
using HeldBlock = std::unique_ptr<void, FreeBlock>;

// Maps the pages of a block a little larger than `bytes` outside the GL's lock and gives all but
// its first bytes back, which it returns: held until the driver has allocated, they keep the heap
// the block may have opened from being unmapped with it. The driver's allocation of about that
// size in this thread, made right after, lands on the touched pages, and its clearing then costs
// no page faults. A wrong guess costs only the touch.
HeldBlock touch_block(size_t bytes)
{
    // More than the driver adds for its alignment and its padding of the small levels: a block
    // smaller than the driver's request would be passed over for fresh memory.
    constexpr size_t margin = 64 * 1024;
    constexpr size_t kept = 64;
    const size_t size = bytes + margin;
    // A larger block is mapped on its own and unmapped when freed: touching it would be lost.
    if (size >= largest_kept_block)
        return nullptr;
    auto* const block = static_cast<unsigned char*>(std::malloc(size));
    if (block == nullptr)
        return nullptr;
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    auto* const touched = static_cast<volatile unsigned char*>(block);
    for (size_t i = 0; i < size; i += page)
        touched[i] = 0;
    // Shrinking keeps the block in place and gives the rest to the heap as free memory.
    void* const first = std::realloc(block, kept);
    if (first == nullptr)
        std::free(block);
    return HeldBlock(first);
}

}  // namespace

void PendingStorage::fulfil(GLuint name, GLsync fence)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        name_ = name;
        fence_ = fence;
    }
    fulfilled_.store(true, std::memory_order_release);
    made_.notify_all();
}

bool PendingStorage::ready() const
{
    if (!fulfilled_.load(std::memory_order_acquire))
        return false;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (fence_ == nullptr)
        return true;
    const GLenum state = glClientWaitSync(fence_, 0, 0);
    return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
}

GLuint PendingStorage::take()
{
    std::unique_lock<std::mutex> lock(mutex_);
    made_.wait(lock, [this] { return fulfilled_.load(std::memory_order_acquire); });
    if (fence_ != nullptr) {
        glWaitSync(fence_, 0, GL_TIMEOUT_IGNORED);
        glDeleteSync(fence_);
        fence_ = nullptr;
    }
    return std::exchange(name_, 0);
}

std::unique_ptr<GlStorageThread> GlStorageThread::start(SDL_Window* window, SDL_GLContext shared)
{
    request_core_context();
    SDL_Window* const hidden = SDL_CreateWindow("storage", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (hidden == nullptr)
        return nullptr;
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext const context = SDL_GL_CreateContext(hidden);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    // Making a context makes it current: the device's goes back on this thread, and the new one
    // is released for its own.
    SDL_GL_MakeCurrent(window, shared);
    if (context == nullptr) {
        SDL_DestroyWindow(hidden);
        return nullptr;
    }
    const bool touch_first = software_rasteriser();
    if (touch_first)
        keep_texture_blocks_mapped();
    std::unique_ptr<GlStorageThread> storage(new GlStorageThread(hidden, context, touch_first));
    if (storage->thread_ == nullptr)
        return nullptr;
    return storage;
}

GlStorageThread::GlStorageThread(SDL_Window* hidden, SDL_GLContext context, bool touch_first)
    : hidden_(hidden), context_(context), touch_first_(touch_first),
      thread_(SDL_CreateThread(&GlStorageThread::run_thread, "storage", this))
{
}

GlStorageThread::~GlStorageThread()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    ordered_.notify_one();
    SDL_WaitThread(thread_, nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(hidden_);
}

std::shared_ptr<PendingStorage> GlStorageThread::order(uint32_t format, uint32_t usage,
    std::vector<StorageLevel> levels)
{
    auto pending = std::make_shared<PendingStorage>();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        orders_.push_back({format, usage, std::move(levels), pending});
    }
    ordered_.notify_one();
    return pending;
}

int GlStorageThread::run_thread(void* storage)
{
    static_cast<GlStorageThread*>(storage)->run();
    return 0;
}

void GlStorageThread::run()
{
    SDL_GL_MakeCurrent(hidden_, context_);
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex_);
        ordered_.wait(lock, [this] { return stopping_ || !orders_.empty(); });
        if (orders_.empty())
            break;
        const Order order = std::move(orders_.front());
        orders_.pop_front();
        lock.unlock();
        make(order);
    }
    SDL_GL_MakeCurrent(hidden_, nullptr);
}

void GlStorageThread::make(const Order& order) const
{
    GlTextureObject texture(GL_TEXTURE_2D, order.format, order.usage, static_cast<uint32_t>(order.levels.size()));
    HeldBlock touched;
    if (touch_first_) {
        // The driver allocates every level in one block when the first is defined.
        size_t bytes = 0;
        for (const StorageLevel& level : order.levels)
            bytes += level.bytes;
        touched = touch_block(bytes);
    }
    for (uint32_t i = 0; i < order.levels.size(); ++i) {
        const StorageLevel& level = order.levels[i];
        texture.define_level(GL_TEXTURE_2D, i, level.width, level.height, 1, nullptr, level.bytes);
    }
    GLsync const fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The device's context sees the fence only once this context's commands are on their way.
    glFlush();
    order.pending->fulfil(texture.release_name(), fence);
}

}  // namespace platform::gpu

#include "platform/gpu/gl_storage_thread.h"

#include "platform/gpu/gl_context.h"
#include "platform/gpu/gl_resources.h"

namespace platform::gpu {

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
    std::unique_ptr<GlStorageThread> storage(new GlStorageThread(hidden, context));
    if (storage->thread_ == nullptr)
        return nullptr;
    return storage;
}

GlStorageThread::GlStorageThread(SDL_Window* hidden, SDL_GLContext context)
    : hidden_(hidden), context_(context), thread_(SDL_CreateThread(&GlStorageThread::run_thread, "storage", this))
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

void GlStorageThread::make(const Order& order)
{
    GlTextureObject texture(GL_TEXTURE_2D, order.format, order.usage, static_cast<uint32_t>(order.levels.size()));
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

// Textures whose storage a second context makes on its own thread: the device's context takes
// each one whole, whether the thread is done with it or still making it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/gpu/device_types.h"
#include "platform/gpu/gl_context.h"
#include "platform/gpu/gl_storage_thread.h"

namespace {

using namespace platform::gpu;

class GlStorageThreadTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        request_core_context();
        window = SDL_CreateWindow("storage test", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
    }

    void TearDown() override
    {
        if (context != nullptr)
            SDL_GL_DeleteContext(context);
        if (window != nullptr)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// The levels of a square A8R8G8B8 texture `edge` texels wide, down to 1x1.
std::vector<StorageLevel> square_levels(uint32_t edge)
{
    std::vector<StorageLevel> levels;
    for (uint32_t size = edge; size > 0; size /= 2)
        levels.push_back({size, size, size * size * 4});
    return levels;
}

// The texel at the origin of level `level` after it was filled with `texel` words.
uint32_t filled_texel(GLuint name, uint32_t edge, uint32_t level, uint32_t texel)
{
    const std::vector<uint32_t> texels(static_cast<size_t>(edge) * edge, texel);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(edge),
        static_cast<GLsizei>(edge), GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    std::vector<uint32_t> read(texels.size());
    glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), GL_BGRA, GL_UNSIGNED_BYTE, read.data());
    return read.front();
}

TEST_F(GlStorageThreadTest, EveryOrderedTextureIsTakenWithAllItsLevels)
{
    std::unique_ptr<GlStorageThread> storage = GlStorageThread::start(window, context);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), context) << "the device's context is current again";
    constexpr uint32_t edge = 512;
    // Taken at once (the thread may not have made it yet), and taken once the thread says ready.
    const std::shared_ptr<PendingStorage> at_once = storage->order(fmt_a8r8g8b8, 0, square_levels(edge));
    const std::shared_ptr<PendingStorage> when_ready = storage->order(fmt_a8r8g8b8, 0, square_levels(edge));
    const GLuint first = at_once->take();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!when_ready->ready() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(when_ready->ready());
    const GLuint second = when_ready->take();
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    for (const GLuint name : {first, second}) {
        EXPECT_EQ(filled_texel(name, edge, 0, 0xFF336699), 0xFF336699u);
        EXPECT_EQ(filled_texel(name, 1, 9, 0xFF112233), 0xFF112233u) << "the last level has its storage";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        glDeleteTextures(1, &name);
    }
}

// A thread ended with orders still waiting makes them first: nothing ordered waits for ever.
TEST_F(GlStorageThreadTest, EndingTheThreadMakesWhatWasOrdered)
{
    std::unique_ptr<GlStorageThread> storage = GlStorageThread::start(window, context);
    ASSERT_NE(storage, nullptr);
    std::vector<std::shared_ptr<PendingStorage>> orders;
    for (int i = 0; i < 4; ++i)
        orders.push_back(storage->order(fmt_a8r8g8b8, 0, square_levels(256)));
    storage.reset();
    for (const std::shared_ptr<PendingStorage>& pending : orders) {
        EXPECT_TRUE(pending->ready());
        const GLuint name = pending->take();
        EXPECT_NE(name, 0u);
        glDeleteTextures(1, &name);
    }
}

}  // namespace

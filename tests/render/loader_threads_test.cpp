// Waits in these tests are bounded, and nothing sleeps; the suite also runs under
// ThreadSanitizer (a -fsanitize=thread build of tests_render).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/file_layer.h"
#include "render/loader_threads.h"
#include "render_fixture.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace render_test {
namespace {

// Spins (yielding) until the condition holds or two seconds pass.
template <typename Condition>
bool eventually(Condition condition)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::yield();
    }
    return true;
}

class LoaderThreadTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        preload_done = false;
        stream_stop = false;
        dir.write("Models/placeholder.txt", "");
        dir.write("textures/hull.png", test_support::png_file(4, 4, std::vector<uint32_t>(16, 0xFF336699)));
        dir.write("effects/shade.png", test_support::png_file(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF)));
        dir.write("effects/explosion01.dds", test_support::dds_file(platform::gpu::fmt_dxt1, 4, 4, 2, 1, false,
                                                 test_support::dxt1_solid_block(0xF800)));
        working = std::make_unique<test_support::ScopedWorkingDir>(dir.path());
        ASSERT_TRUE(fsmgr_init());
    }

    void TearDown() override
    {
        if (gfx != nullptr)
            gfx->stopLoaderThreads();
        preload_done = false;
        RendererTest::TearDown();
        fsmgr_shutdown();
        working.reset();
    }

    std::string modelFolder() const { return (dir.path() / "Models").string() + "/"; }

    // Entries put straight into the preload queue, as the thread's file search would.
    static void queueModels(std::initializer_list<const char*> names)
    {
        model_list_lock.enter();
        for (const char* name : names)
            model_preload_queue.push_back({name, nullptr});
        model_list_lock.leave();
    }

    static long waitersOf(const char* name)
    {
        model_list_lock.enter();
        long count = 0;
        for (const ModelPreloadEntry& entry : model_preload_queue) {
            if (entry.name == name && entry.event != nullptr)
                count = entry.event.use_count() - 1;
        }
        model_list_lock.leave();
        return count;
    }

    test_support::TempDir dir;
    std::unique_ptr<test_support::ScopedWorkingDir> working;
};

TEST_F(LoaderThreadTest, WaitForAModelNotQueuedReturnsAtOnce)
{
    createRenderer();
    queueModels({"SHIP.3D"});
    gfx->waitForModel("other.3d");
    preload_done = true;
    gfx->waitForModel("ship.3d");
    model_preload_queue.clear();
}

TEST_F(LoaderThreadTest, WaitersOfOneModelShareAnEventAndGoOnWhenItIsRead)
{
    createRenderer();
    model_folder = modelFolder();
    queueModels({"FIRST.3D", "SHIP.3D"});
    std::thread first([this] { gfx->waitForModel("ship.3d"); });
    std::thread second([this] { gfx->waitForModel("Ship.3D"); });
    ASSERT_TRUE(eventually([] { return waitersOf("SHIP.3D") == 2; }));
    std::thread reader(texture_preload_thread);
    first.join();
    second.join();
    reader.join();
    EXPECT_TRUE(model_preload_queue.empty());
    EXPECT_TRUE(preload_done);
}

TEST_F(LoaderThreadTest, StopReleasesAWaiter)
{
    createRenderer();
    queueModels({"NEVER.3D"});
    std::thread waiter([this] { gfx->waitForModel("never.3d"); });
    ASSERT_TRUE(eventually([] { return waitersOf("NEVER.3D") == 1; }));
    gfx->stopLoaderThreads();
    waiter.join();
    EXPECT_TRUE(model_preload_queue.empty());
}

TEST_F(LoaderThreadTest, DeferredTexturesStreamAndStartWithWaitDrainsTheQueue)
{
    createRenderer();
    gfx->startLoaderThreads(modelFolder().c_str(), false);
    const int texture = gfx->loadTexture("hull.png", platform::gpu::fmt_a8r8g8b8, TEX_DEFERRED, 0, 0);
    const int missing = gfx->loadTexture("gone.png", 0, TEX_DEFERRED, 0, 0);
    ASSERT_GE(texture, 0);
    ASSERT_GE(missing, 0);
    gfx->setTexture(texture, 0);
    gfx->setTexture(missing, 0);
    gfx->startLoaderThreads(modelFolder().c_str(), true);
    const TextureEntry* entry = gfx->textureEntry(texture);
    EXPECT_TRUE(entry->loaded);
    EXPECT_NE(entry->object, nullptr);
    EXPECT_EQ(entry->width, -1);  // the deferred size stays
    EXPECT_EQ(entry->format, 0u);
    // A missing file counts as tried and is not queued again.
    EXPECT_TRUE(gfx->textureEntry(missing)->loaded);
    EXPECT_EQ(gfx->textureEntry(missing)->object, nullptr);
    gfx->setTexture(missing, 0);
    gfx->streamLock.enter();
    EXPECT_TRUE(gfx->streamQueue.empty());
    gfx->streamLock.leave();
}

TEST_F(LoaderThreadTest, AFrameMakesOnlyAFewStreamedTexturesAndLeavesTheRestForLaterFrames)
{
    createRenderer();
    gfx->streamLock.enter();
    gfx->streamedTextures.resize(5);  // stale handles: taken and dropped without a device object
    gfx->streamLock.leave();
    const auto waiting = [this] {
        gfx->streamLock.enter();
        const size_t count = gfx->streamedTextures.size();
        gfx->streamLock.leave();
        return count;
    };
    gfx->flip(-1, 0, 0);
    EXPECT_EQ(waiting(), 3u);
    gfx->flip(-1, 0, 0);
    gfx->flip(-1, 0, 0);
    EXPECT_EQ(waiting(), 0u);
}

TEST_F(LoaderThreadTest, PreloadKeepsEffectTexturesPinnedWithOneReference)
{
    createRenderer();
    gfx->startLoaderThreads(modelFolder().c_str(), false);
    // A second start while the preload thread runs waits for it.
    gfx->startLoaderThreads(modelFolder().c_str(), false);
    EXPECT_TRUE(preload_done);
    gfx->takeLoadedTextures();
    ASSERT_EQ(preloaded_textures.size(), 2u);  // only these two files exist
    for (const int texture : preloaded_textures) {
        const TextureEntry* entry = gfx->textureEntry(texture);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->references, 1);
        EXPECT_TRUE(entry->pinned);
    }
    EXPECT_STREQ(gfx->textureEntry(preloaded_textures[0])->name, "explosion01.dds");
    gfx_frame_time += 1000000;
    gfx->evictIdleTextures();
    for (const int texture : preloaded_textures)
        EXPECT_TRUE(gfx->textureEntry(texture)->loaded);
    // Effects loading them by name share the entries.
    const int shared = gfx->loadTexture("shade.png", 0, TEX_PINNED, 0, 0);
    EXPECT_EQ(shared, preloaded_textures[1]);
    EXPECT_EQ(gfx->textureEntry(shared)->references, 2);
    gfx->stopLoaderThreads();
    EXPECT_TRUE(preloaded_textures.empty());
    EXPECT_EQ(gfx->textureEntry(shared)->references, 1);
    // Once stopped, a start does nothing.
    gfx->startLoaderThreads(modelFolder().c_str(), false);
    EXPECT_FALSE(preload_thread.joinable());
    EXPECT_FALSE(stream_thread.joinable());
}

}  // namespace
}  // namespace render_test

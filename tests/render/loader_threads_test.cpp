// Waits in these tests are bounded, and nothing sleeps; the suite also runs under
// ThreadSanitizer (a -fsanitize=thread build of tests_render).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/file_layer.h"
#include "platform/sys/sync.h"
#include "render/host_services.h"
#include "render/loader_threads.h"
#include "render/stream_budget.h"
#include "render_fixture.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace render_test {
namespace {

// How long any wait of these tests may take before the test counts it as hung.
constexpr std::chrono::milliseconds wait_limit{5000};

// Spins (yielding) until the condition holds or the wait limit passes.
template <typename Condition>
bool eventually(Condition condition)
{
    const auto limit = std::chrono::steady_clock::now() + wait_limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Work that may block, run on its own thread so that the test can bound the wait for it. When
// the work has not ended within the limit, `release` is called to unblock it, so the thread can
// be joined and the test fails instead of hanging.
class BoundedThread {
public:
    BoundedThread(std::function<void()> work, std::function<void()> release)
        : release_(std::move(release)), thread_([this, work = std::move(work)] {
              work();
              done_.set();
          })
    {
    }
    ~BoundedThread() { finish(); }
    BoundedThread(const BoundedThread&) = delete;
    BoundedThread& operator=(const BoundedThread&) = delete;

    // Waits for the work; true when it ended within the limit.
    bool finish()
    {
        if (thread_.joinable()) {
            in_time_ = done_.wait(static_cast<uint32_t>(wait_limit.count()));
            if (!in_time_)
                release_();
            thread_.join();
        }
        return in_time_;
    }

private:
    const std::function<void()> release_;
    platform::Event done_{true, false};
    bool in_time_ = false;
    std::thread thread_;
};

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
        if (gfx != nullptr) {
            EXPECT_TRUE(returns([this] { gfx->stopLoaderThreads(); }));
        }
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

    // Unblocks whatever a loader call may wait for: model waiters, the preload and streaming
    // threads, and a start that drains the stream queue.
    void releaseLoaders() const
    {
        preload_done = true;
        stream_stop = true;
        model_list_lock.enter();
        for (const ModelPreloadEntry& entry : model_preload_queue) {
            if (entry.event != nullptr)
                entry.event->set();
        }
        model_list_lock.leave();
        gfx->streamLock.enter();
        gfx->streamQueue.clear();
        gfx->streamLock.leave();
        if (gfx->streamSemaphore != nullptr)
            gfx->streamSemaphore->release(1);
        if (empty_stream_semaphore != nullptr)
            empty_stream_semaphore->release(1);
    }

    // Runs a loader call that may block; true when it returned within the limit.
    bool returns(std::function<void()> call) const
    {
        return BoundedThread(std::move(call), [this] { releaseLoaders(); }).finish();
    }

    static std::shared_ptr<platform::Event> eventOf(const char* name)
    {
        model_list_lock.enter();
        std::shared_ptr<platform::Event> event;
        for (const ModelPreloadEntry& entry : model_preload_queue) {
            if (entry.name == name)
                event = entry.event;
        }
        model_list_lock.leave();
        return event;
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
    for (const char* other : {"other.3d", "shipyard.3d", "shi.3d"})
        EXPECT_TRUE(returns([this, other] { gfx->waitForModel(other); })) << other;
    preload_done = true;
    EXPECT_TRUE(returns([this] { gfx->waitForModel("ship.3d"); }));
    model_preload_queue.clear();
}

TEST_F(LoaderThreadTest, WaitersOfOneModelShareAnEventAndGoOnWhenItIsRead)
{
    createRenderer();
    model_folder = modelFolder();
    queueModels({"FIRST.3D", "SHIP.3D"});
    const auto release = [this] { releaseLoaders(); };
    BoundedThread first([this] { gfx->waitForModel("ship.3d"); }, release);
    BoundedThread second([this] { gfx->waitForModel("Ship.3D"); }, release);
    // The bare base name is the same model, as the registry's search takes it.
    BoundedThread third([this] { gfx->waitForModel("ship"); }, release);
    ASSERT_TRUE(eventually([] { return waitersOf("SHIP.3D") == 3; }));
    BoundedThread reader(texture_preload_thread, release);
    EXPECT_TRUE(first.finish());
    EXPECT_TRUE(second.finish());
    EXPECT_TRUE(third.finish());
    EXPECT_TRUE(reader.finish());
    EXPECT_TRUE(model_preload_queue.empty());
    EXPECT_TRUE(preload_done);
}

// Set by the slow model reader below when it starts, and by the test to let it end.
platform::Event slow_model_read_started{true, false};
platform::Event slow_model_read_may_end{true, false};

dvModel* slow_model_read(const char*)
{
    slow_model_read_started.set();
    slow_model_read_may_end.wait(static_cast<uint32_t>(wait_limit.count()));
    return nullptr;
}

// A model file is read without the model list held: the frame's pickup of preloaded textures,
// which takes the list every frame, goes on while a long file is read.
TEST_F(LoaderThreadTest, AFrameDoesNotWaitForAModelFileBeingRead)
{
    createRenderer();
    model_folder = modelFolder();
    queueModels({"SLOW.3D"});
    slow_model_read_started.reset();
    slow_model_read_may_end.reset();
    const HostServices saved = host_services;
    host_services.read_model_file = slow_model_read;
    const auto letTheReadEnd = [this] {
        slow_model_read_may_end.set();
        releaseLoaders();
    };
    BoundedThread reader(texture_preload_thread, letTheReadEnd);
    ASSERT_TRUE(slow_model_read_started.wait(static_cast<uint32_t>(wait_limit.count())));
    EXPECT_TRUE(BoundedThread([this] { gfx->takeLoadedTextures(); }, [] { slow_model_read_may_end.set(); }).finish());
    slow_model_read_may_end.set();
    EXPECT_TRUE(reader.finish());
    host_services = saved;
}

TEST_F(LoaderThreadTest, StopReleasesAWaiter)
{
    createRenderer();
    queueModels({"NEVER.3D"});
    std::shared_ptr<platform::Event> event;  // kept here: the stop empties the queue that holds it
    BoundedThread waiter([this] { gfx->waitForModel("never.3d"); }, [this, &event] {
        releaseLoaders();
        if (event != nullptr)
            event->set();
    });
    ASSERT_TRUE(eventually([] { return waitersOf("NEVER.3D") == 1; }));
    event = eventOf("NEVER.3D");
    EXPECT_TRUE(returns([this] { gfx->stopLoaderThreads(); }));
    EXPECT_TRUE(waiter.finish());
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
    EXPECT_TRUE(returns([this] { gfx->startLoaderThreads(modelFolder().c_str(), true); }));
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
    // The finished uploads' pictures are let go on the streaming thread, not kept.
    EXPECT_TRUE(eventually([this] {
        gfx->streamLock.enter();
        const bool none = gfx->spentUploads.empty();
        gfx->streamLock.leave();
        return none;
    }));
}

// A frame does not wait while the device makes a streamed texture's storage elsewhere: its
// streaming stops there, and a frame after the storage is made fills the texture.
TEST_F(LoaderThreadTest, AFrameDoesNotWaitForATexturesStorage)
{
    createRenderer();
    recorder()->set_texture_storage_ready(false);
    gfx->startLoaderThreads(modelFolder().c_str(), false);
    const int texture = gfx->loadTexture("hull.png", platform::gpu::fmt_a8r8g8b8, TEX_DEFERRED, 0, 0);
    ASSERT_GE(texture, 0);
    gfx->setTexture(texture, 0);
    ASSERT_TRUE(eventually([this] {
        gfx->streamLock.enter();
        const bool decoded = !gfx->streamedTextures.empty();
        gfx->streamLock.leave();
        return decoded;
    }));
    gfx->takeLoadedTextures(stream_steps_per_frame);
    EXPECT_EQ(gfx->textureEntry(texture)->object, nullptr) << "filled before its storage was made";
    recorder()->set_texture_storage_ready(true);
    EXPECT_TRUE(eventually([this, texture] {
        gfx->takeLoadedTextures(stream_steps_per_frame);
        return gfx->textureEntry(texture)->object != nullptr;
    }));
}

TEST_F(LoaderThreadTest, AFrameTakesTheStreamedTexturesItsBudgetAllows)
{
    createRenderer();
    gfx->streamLock.enter();
    gfx->streamedTextures.resize(5);  // stale handles: taken and dropped at almost no cost
    gfx->streamLock.leave();
    gfx->flip(-1, 0, 0);
    gfx->streamLock.enter();
    EXPECT_TRUE(gfx->streamedTextures.empty());
    gfx->streamLock.leave();
}

TEST_F(LoaderThreadTest, PreloadKeepsEffectTexturesPinnedWithOneReference)
{
    createRenderer();
    gfx->startLoaderThreads(modelFolder().c_str(), false);
    // A second start while the preload thread runs waits for it.
    EXPECT_TRUE(returns([this] { gfx->startLoaderThreads(modelFolder().c_str(), false); }));
    EXPECT_TRUE(preload_done);
    gfx->takeLoadedTextures(stream_budget_unlimited);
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
    EXPECT_TRUE(returns([this] { gfx->stopLoaderThreads(); }));
    EXPECT_TRUE(preloaded_textures.empty());
    EXPECT_EQ(gfx->textureEntry(shared)->references, 1);
    // Once stopped, a start does nothing.
    gfx->startLoaderThreads(modelFolder().c_str(), false);
    EXPECT_FALSE(preload_thread.joinable());
    EXPECT_FALSE(stream_thread.joinable());
}

}  // namespace
}  // namespace render_test

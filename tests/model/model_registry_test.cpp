// A model constructed by name while the preload thread has not read its file yet waits for it,
// then clones the tree the preload put into the registry. Every wait is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "model/dv_model.h"
#include "model/mesh.h"
#include "render/host_services.h"
#include "render/loader_threads.h"
#include "support/gl_renderer.h"
#include "support/object_kit.h"

namespace {

// Bounds the polling loop in the test, so a constructor that never starts to wait fails the test
// instead of hanging it.
constexpr std::chrono::milliseconds registry_wait_limit{5000};

// What the preload reads: a one-node tree named after the file.
dvModel* registry_test_read(const char* path)
{
    auto root = test_support::model_node("hull");
    root->name = model_base_name(std::filesystem::path(path).filename().string().c_str());
    // Ownership passes to the caller as a raw pointer; registry_test_free is the matching delete.
    return root.release();
}

void registry_test_free(dvModel* model)
{
    delete model;
}

// Counts the holders of a queued entry's event besides the queue itself: a use count of 2 means
// one waiter. Entries are queued with a null event, so the result is 0 until a waiter has set one,
// and also if the name is not queued. The lock is needed because the constructor's thread works on
// the same queue.
long registry_test_waiters(const char* name)
{
    long count = 0;
    model_list_lock.enter();
    for (const ModelPreloadEntry& entry : model_preload_queue) {
        if (entry.name == name && entry.event != nullptr)
            count = entry.event.use_count() - 1;
    }
    model_list_lock.leave();
    return count;
}

class ModelRegistryTest : public test_support::GlRendererTest {
protected:
    void SetUp() override
    {
        GlRendererTest::SetUp();
        // Saved after the base class is set up and before the two callbacks are replaced, so
        // TearDown puts back exactly what was there.
        saved_ = host_services;
        host_services.read_model_file = registry_test_read;
        host_services.free_model = registry_test_free;
        preload_done = false;
        model_folder = (data.path() / "Models").string() + "/";
    }

    void TearDown() override
    {
        // The loader threads must stop before the callbacks are restored, as they could still call
        // them. The renderer may be null if SetUp failed early.
        if (gfx != nullptr)
            gfx->stopLoaderThreads();
        preload_done = false;
        host_services = saved_;
        GlRendererTest::TearDown();
    }

    HostServices saved_{};
};

TEST_F(ModelRegistryTest, AModelByNameWaitsForThePreloadAndClonesItsTree)
{
    model_list_lock.enter();
    // SHIP is second in the queue, so the preload has to pass another entry first and the ship's
    // tree lands at index 1 of the registry.
    model_preload_queue.push_back({"FIRST.3D", nullptr});
    model_preload_queue.push_back({"SHIP.3D", nullptr});
    model_list_lock.leave();
    std::unique_ptr<dvModel> clone;
    // The constructor runs on its own thread because it blocks until the preload has read the
    // file. Its result is looked at only after the join, so clone needs no lock.
    std::thread constructor([&clone] { clone = std::make_unique<dvModel>("ship", nullptr, false); });
    const auto limit = std::chrono::steady_clock::now() + registry_wait_limit;
    // The preload may start only once the constructor waits; otherwise the tree could be ready
    // first and the wait would go untested.
    while (registry_test_waiters("SHIP.3D") == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    // Kept in a variable because the waiter is gone once the preload has run.
    const bool waited = registry_test_waiters("SHIP.3D") == 1;
    // Runs the preload on this thread; it reads both queued files through registry_test_read and
    // wakes the constructor.
    texture_preload_thread();
    constructor.join();
    EXPECT_TRUE(waited) << "the constructor waits for the file's base name";
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name, "SHIP");
    ASSERT_EQ(model_registry.size(), 2u);
    ASSERT_NE(clone->mesh, nullptr);
    EXPECT_EQ(clone->mesh, model_registry[1]->mesh);
    // One reference is held by the registry's tree and one by the clone: cloning shares the mesh.
    EXPECT_EQ(clone->mesh->refCount, 2);
}

}  // namespace

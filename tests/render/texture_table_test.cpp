#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/file_layer.h"
#include "render/loader_threads.h"
#include "render/stream_budget.h"
#include "render/texture_files.h"
#include "render/texture_prefetch.h"
#include "render_fixture.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace render_test {
namespace {

using test_support::bmp_file;

const std::vector<uint32_t> grey4x4(16, 0xFF808080);

// A renderer on recording devices over a data folder of the test's own picture files.
class TextureTableTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        dir.write("textures/Hull.bmp", bmp_file(4, 4, grey4x4));
        dir.write("textures/Other.bmp", bmp_file(4, 4, grey4x4));
        dir.write("textures/Third.bmp", bmp_file(8, 8, std::vector<uint32_t>(64, 0xFF101010)));
        dir.write("keyed.tga", test_support::tga_file(2, 1, {0xFF000000, 0xFFFFFFFF}));
        dir.write("broken.png", "\x89PNG not really");
        dir.write("rock.dds", test_support::dds_file(gpu::fmt_dxt1, 8, 8, 1, 4, false,
                                  test_support::dxt1_solid_block(0x07E0)));
        dir.write("cloud.dds", test_support::dds_file(gpu::fmt_dxt1, 8, 8, 4, 1, false,
                                   test_support::dxt1_solid_block(0x001F)));
        working = std::make_unique<test_support::ScopedWorkingDir>(dir.path());
        ASSERT_TRUE(fsmgr_init());
        gfx_frame_time = 0;
    }

    void TearDown() override
    {
        RendererTest::TearDown();
        drop_prefetched_pictures();
        fsmgr_shutdown();
        working.reset();
    }

    uint32_t firstPixel(int texture)
    {
        int format = 0;
        int pitch = 0;
        const void* bits = gfx->lockTexture(texture, &format, &pitch);
        uint32_t value = 0;
        if (bits != nullptr)
            std::memcpy(&value, bits, 4);
        gfx->unlockTexture(texture, 0);
        return value;
    }

    test_support::TempDir dir;
    std::unique_ptr<test_support::ScopedWorkingDir> working;
};

TEST_F(TextureTableTest, SharesByBareNameInAnyCaseAndCountsReferences)
{
    createRenderer();
    const int first = gfx->loadTexture("data\\textures\\Hull.bmp", gpu::fmt_a8r8g8b8, 0, 0, 0);
    ASSERT_GE(first, 0);
    EXPECT_EQ(gfx->loadTexture("HULL.BMP", gpu::fmt_a8r8g8b8, 0, 0, 0), first);
    // The pin flag takes no part in matching and does not pin the shared entry.
    EXPECT_EQ(gfx->loadTexture("hull.bmp", gpu::fmt_a8r8g8b8, TEX_PINNED, 0, 0), first);
    const TextureEntry* entry = gfx->textureEntry(first);
    EXPECT_EQ(entry->references, 3);
    EXPECT_FALSE(entry->pinned);
    EXPECT_STREQ(entry->name, "Hull.bmp");
    EXPECT_EQ(entry->width, 4);
    EXPECT_EQ(entry->format, static_cast<uint32_t>(gpu::fmt_a8r8g8b8));
    // Another size or another kind of texture is another entry.
    EXPECT_NE(gfx->loadTexture("hull.bmp", gpu::fmt_a8r8g8b8, TEX_NO_MIPMAPS, 0, 0), first);
    gfx->releaseTexture(first);
    gfx->releaseTexture(first);
    EXPECT_EQ(entry->references, 1);
    gfx->releaseTexture(first);
    EXPECT_EQ(gfx->textureEntry(first), nullptr);
}

TEST_F(TextureTableTest, MissingAndRefusedFiles)
{
    createRenderer();
    LogWatch log;
    EXPECT_EQ(gfx->loadTexture("nothing.bmp", 0, 0, 0, 0), -1);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(gfx->loadTexture("broken.png", 0, 0, 0, 0), -1);
    EXPECT_TRUE(log.has("Failed to load texture from file: broken.png"));
    EXPECT_TRUE(log.has("died of invalid data."));
    EXPECT_EQ(gfx->textureCount(), 0);
}

// A picture read ahead is what the load of its bare name (in any case) uses, once; a missing or
// refused file read ahead fails its load just as an unread one does, with the same log lines.
TEST_F(TextureTableTest, PicturesReadAheadServeOneLoadEach)
{
    createRenderer();
    for (const char* name : {"hull.bmp", "Third.bmp", "nothing.bmp", "broken.png"})
        prefetch_picture_file(name);
    prefetch_picture_file("HULL.BMP");  // already under way

    const std::optional<StoredPicture> third = take_prefetched_picture("THIRD.BMP");
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->result, gpu::ok);
    EXPECT_EQ(third->image.width(), 8u);
    EXPECT_FALSE(take_prefetched_picture("third.bmp").has_value());

    const int hull = gfx->loadTexture("data\\textures\\HULL.BMP", gpu::fmt_a8r8g8b8, 0, 0, 0);
    ASSERT_GE(hull, 0);
    EXPECT_EQ(firstPixel(hull), 0xFF808080u);
    EXPECT_FALSE(take_prefetched_picture("hull.bmp").has_value());

    LogWatch log;
    EXPECT_EQ(gfx->loadTexture("nothing.bmp", 0, 0, 0, 0), -1);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(gfx->loadTexture("broken.png", 0, 0, 0, 0), -1);
    EXPECT_TRUE(log.has("Failed to load texture from file: broken.png"));
    EXPECT_TRUE(log.has("died of invalid data."));

    // Those nobody took are forgotten when the loader threads stop.
    prefetch_picture_file("Other.bmp");
    gfx->stopLoaderThreads();
    EXPECT_FALSE(take_prefetched_picture("other.bmp").has_value());
}

TEST_F(TextureTableTest, ReleasedSlotIsReusedHighestFirst)
{
    createRenderer();
    const int a = gfx->loadTexture("hull.bmp", 0, 0, 0, 0);
    const int b = gfx->loadTexture("other.bmp", 0, 0, 0, 0);
    const int c = gfx->createTexture(16, 16, nullptr, gpu::fmt_a8r8g8b8, 0);
    ASSERT_EQ(c, 2);
    EXPECT_STREQ(gfx->textureEntry(c)->name, "Bitmap 2");
    gfx->releaseTexture(a);
    gfx->releaseTexture(b);
    EXPECT_EQ(gfx->textureCount(), 3);  // empty slots still count
    EXPECT_EQ(gfx->loadTexture("third.bmp", 0, 0, 0, 0), b);
    EXPECT_EQ(gfx->createTexture(16, 16, "next", 0, 0), a);
    EXPECT_EQ(gfx->createTexture(16, 16, "grows", 0, 0), 3);
}

TEST_F(TextureTableTest, QueriesAndBindsOfNoTexture)
{
    createRenderer();
    EXPECT_EQ(gfx->textureFormat(-1), -1);
    EXPECT_EQ(gfx->textureWidth(-1), 0);
    EXPECT_EQ(gfx->textureBytes(7), 0);
    EXPECT_EQ(gfx->lockTexture(5, nullptr, nullptr), nullptr);
    gfx->setTexture(-1, -1);
    EXPECT_EQ(calls("set_texture").size(), gpu::max_texture_stages);
    EXPECT_TRUE(calls("set_texture_stage_state").empty());
    gfx->setTexture(-1, 2);
    EXPECT_EQ(calls("set_texture_stage_state"), std::vector<std::string>{"set_texture_stage_state 2 1 1"});
}

TEST_F(TextureTableTest, FilePicturesBecomeTexturesInTheAskedForm)
{
    createRenderer();
    // Opaque black turns transparent with the colour key.
    const int keyed = gfx->loadTexture("keyed.tga", gpu::fmt_a8r8g8b8, TEX_COLOR_KEY | TEX_NO_MIPMAPS, 0, 0);
    ASSERT_GE(keyed, 0);
    EXPECT_EQ(firstPixel(keyed), 0u);
    const int plain = gfx->loadTexture("keyed.tga", gpu::fmt_a8r8g8b8, TEX_NO_MIPMAPS, 0, 0);
    EXPECT_EQ(firstPixel(plain), 0xFF000000u);
    // DXT files stay compressed with their levels.
    const int rock = gfx->loadTexture("rock.dds", gpu::fmt_dxt1, 0, 0, 0);
    ASSERT_GE(rock, 0);
    EXPECT_EQ(gfx->textureFormat(rock), gpu::fmt_dxt1);
    auto* texture = static_cast<gpu::Texture*>(gfx->textureEntry(rock)->object);
    EXPECT_EQ(texture->level_count(), 4u);
    // A picture asked in DXT1 is compressed when opaque, and a 16-bit ask is converted.
    EXPECT_EQ(gfx->textureFormat(gfx->loadTexture("hull.bmp", gpu::fmt_dxt1, 0, 0, 0)), gpu::fmt_dxt1);
    EXPECT_EQ(gfx->textureFormat(gfx->loadTexture("other.bmp", gpu::fmt_r5g6b5, 0, 0, 0)), gpu::fmt_r5g6b5);
    // Explicit sizes and the back-buffer format for default-pool textures and surfaces.
    const int pooled = gfx->loadTexture("third.bmp", gpu::fmt_a8r8g8b8, TEX_DEFAULT_POOL, 16, 4);
    EXPECT_EQ(gfx->textureWidth(pooled), 16);
    EXPECT_EQ(gfx->textureHeight(pooled), 4);
    EXPECT_EQ(gfx->textureFormat(pooled), gpu::fmt_x8r8g8b8);
    const int surface = gfx->loadTexture("hull.bmp", gpu::fmt_a8r8g8b8, TEX_SURFACE, 0, 0);
    EXPECT_TRUE(gfx->textureEntry(surface)->surface);
    EXPECT_EQ(gfx->textureEntry(surface)->object->type(), static_cast<uint32_t>(gpu::rtype_surface));
}

// A system whose devices refuse some formats, to show the fallbacks.
class LimitedSystem : public FakeSystem {
public:
    std::set<uint32_t> refused;
    gpu::Result check_device_format(uint32_t adapter, uint32_t type, uint32_t adapterFormat, uint32_t usage,
        uint32_t resourceType, uint32_t format) const override
    {
        if (usage != gpu::usage_depthstencil && refused.count(format) != 0)
            return gpu::err_not_available;
        if (resourceType == gpu::rtype_volumetexture && refused.count(gpu::rtype_volumetexture) != 0 &&
            gpu::format_is_block_compressed(format))
            return gpu::err_not_available;
        return FakeSystem::check_device_format(adapter, type, adapterFormat, usage, resourceType, format);
    }
};

class TextureFallbackTest : public TextureTableTest {
protected:
    void SetUp() override
    {
        TextureTableTest::SetUp();
        limited.adapters = system.adapters;
    }
    void useLimited()
    {
        direct3d = &limited;
        ASSERT_TRUE(enumerate_d3d_devices());
        gfx = std::make_unique<GfxD3D>();
        gfx->setDisplayMode(false, 1024, 768, 32, 2, 0);
        ASSERT_EQ(gfx->createDevice(nullptr, nullptr), 1);
    }
    LimitedSystem limited;
};

TEST_F(TextureFallbackTest, BitmapFormatsFollowTheFallbackRows)
{
    struct Case {
        uint32_t asked;
        std::vector<uint32_t> supported;
        uint32_t settled;
    };
    const Case cases[] = {
        {gpu::fmt_a4r4g4b4, {gpu::fmt_a8r8g8b8, gpu::fmt_a1r5g5b5}, gpu::fmt_a8r8g8b8},
        {gpu::fmt_a1r5g5b5, {gpu::fmt_a4r4g4b4}, gpu::fmt_a4r4g4b4},
        {gpu::fmt_x1r5g5b5, {gpu::fmt_x8r8g8b8, gpu::fmt_r5g6b5}, gpu::fmt_r5g6b5},
        {gpu::fmt_r5g6b5, {gpu::fmt_a1r5g5b5, gpu::fmt_x1r5g5b5}, gpu::fmt_x1r5g5b5},
        {gpu::fmt_r8g8b8, {gpu::fmt_a8r8g8b8, gpu::fmt_x8r8g8b8}, gpu::fmt_x8r8g8b8},
        {gpu::fmt_x8r8g8b8, {gpu::fmt_a8r8g8b8, gpu::fmt_r8g8b8}, gpu::fmt_r8g8b8},
        {gpu::fmt_a8r8g8b8, {gpu::fmt_r5g6b5, gpu::fmt_a4r4g4b4}, gpu::fmt_a4r4g4b4},
        {gpu::fmt_dxt1, {gpu::fmt_a8r8g8b8}, gpu::fmt_a8r8g8b8},
        {gpu::fmt_dxt3, {gpu::fmt_dxt1, gpu::fmt_a8r8g8b8}, gpu::fmt_dxt1},
        {gpu::fmt_dxt3, {gpu::fmt_dxt3}, gpu::fmt_dxt3},
        {gpu::fmt_a8r8g8b8, {gpu::fmt_x8r8g8b8}, 0},
        {gpu::fmt_l8, {gpu::fmt_l8}, 0},  // no row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        LogWatch log;
        EXPECT_EQ(bitmap_texture_format(c.asked, c.supported), c.settled);
        EXPECT_EQ(log.has("Can't find texture format!"), c.settled == 0);
    }
}

TEST_F(TextureFallbackTest, BitmapTextureWithoutItsFormatTakesTheNextAndVolumesLoseTheirBlocks)
{
    limited.refused = {gpu::fmt_a4r4g4b4, gpu::rtype_volumetexture};
    useLimited();
    const int texture = gfx->createTexture(8, 8, "panel", gpu::fmt_a4r4g4b4, 0);
    ASSERT_GE(texture, 0);
    EXPECT_EQ(gfx->textureFormat(texture), gpu::fmt_a8r8g8b8);
    // Kept as asked with the keep-format flag.
    EXPECT_EQ(gfx->textureFormat(gfx->createTexture(8, 8, "kept", gpu::fmt_a4r4g4b4, TEX_KEEP_FORMAT)),
        gpu::fmt_a4r4g4b4);
    // A device without block volumes gets the volume decoded at half size in every direction.
    const int volume = gfx->loadTexture("cloud.dds", gpu::fmt_dxt2, TEX_VOLUME | TEX_NO_MIPMAPS, 0, 0);
    ASSERT_GE(volume, 0);
    EXPECT_EQ(gfx->textureFormat(volume), gpu::fmt_a8r8g8b8);
    EXPECT_EQ(gfx->textureWidth(volume), 4);
    gpu::VolumeDesc desc{};
    static_cast<gpu::VolumeTexture*>(gfx->textureEntry(volume)->object)->level_desc(0, &desc);
    EXPECT_EQ(desc.depth, 2u);
}

TEST_F(TextureTableTest, BlockVolumesStayCompressedWhereAccepted)
{
    createRenderer();
    const int volume = gfx->loadTexture("cloud.dds", gpu::fmt_dxt2, TEX_VOLUME | TEX_PINNED, 0, 0);
    ASSERT_GE(volume, 0);
    EXPECT_EQ(gfx->textureFormat(volume), gpu::fmt_dxt1);
    EXPECT_EQ(gfx->textureWidth(volume), 8);
    EXPECT_TRUE(gfx->textureEntry(volume)->pinned);
}

TEST_F(TextureTableTest, IdleTexturesAreEvictedAndComeBackOnTheirNextBind)
{
    createRenderer();
    const int used = gfx->loadTexture("hull.bmp", 0, 0, 0, 0);
    const int idle = gfx->loadTexture("other.bmp", 0, 0, 0, 0);
    const int pinned = gfx->loadTexture("third.bmp", 0, TEX_PINNED, 0, 0);
    const int made = gfx->createTexture(4, 4, "blank", 0, 0);
    const uint32_t start = gfx->textureEntry(idle)->lastUse;
    // One bind a frame for just over five minutes of frames.
    for (uint32_t t = start; t <= start + 300000; t += 20000) {
        gfx_frame_time = t;
        gfx->setTexture(used, 0);
        gfx->evictIdleTextures();
    }
    EXPECT_TRUE(gfx->textureEntry(used)->loaded);
    EXPECT_FALSE(gfx->textureEntry(idle)->loaded);
    EXPECT_EQ(gfx->textureEntry(idle)->object, nullptr);
    EXPECT_EQ(gfx->textureWidth(idle), 4);  // size and format stay
    EXPECT_TRUE(gfx->textureEntry(pinned)->loaded);
    EXPECT_TRUE(gfx->textureEntry(made)->loaded);
    gfx->setTexture(idle, 1);
    EXPECT_TRUE(gfx->textureEntry(idle)->loaded);
    EXPECT_NE(gfx->textureEntry(idle)->object, nullptr);
    // An evicted texture still gives up its references and its slot.
    gfx_frame_time += 400000;
    gfx->evictIdleTextures();
    gfx->releaseTexture(idle);
    EXPECT_EQ(gfx->textureEntry(idle), nullptr);
}

TEST_F(TextureTableTest, TexturesUsedBeforeTheFirstFrameSurviveItsSweep)
{
    createRenderer();
    const int texture = gfx->loadTexture("hull.bmp", 0, 0, 0, 0);
    gfx->setTexture(texture, 0);
    gfx->flip(-1, 0, 0);
    EXPECT_TRUE(gfx->textureEntry(texture)->loaded);
    EXPECT_NE(gfx->textureEntry(texture)->object, nullptr);
}

TEST_F(TextureTableTest, LoadsDuringALevelLoadWaitForTheirFirstBind)
{
    createRenderer();
    gfx->setLoading(true);
    const int texture = gfx->loadTexture("hull.bmp", 0, 0, 0, 0);
    const TextureEntry* entry = gfx->textureEntry(texture);
    EXPECT_EQ(entry->width, 4);
    EXPECT_EQ(entry->object, nullptr);
    gfx->setTexture(texture, 0);
    EXPECT_EQ(entry->object, nullptr);  // still loading
    gfx->setLoading(false);
    gfx->setTexture(texture, 0);
    EXPECT_NE(entry->object, nullptr);
    // With immediate loads on, the object is made at once.
    gfx->setLoading(true);
    gfx->setImmediateTextureLoad(true);
    EXPECT_NE(gfx->textureEntry(gfx->loadTexture("other.bmp", 0, 0, 0, 0))->object, nullptr);
}

TEST_F(TextureTableTest, DeferredEntryIsQueuedOnceOnItsFirstUse)
{
    createRenderer();
    const int texture = gfx->loadTexture("hull.bmp", gpu::fmt_a8r8g8b8, TEX_DEFERRED, 0, 0);
    ASSERT_GE(texture, 0);
    const TextureEntry* entry = gfx->textureEntry(texture);
    EXPECT_EQ(entry->width, -1);
    EXPECT_EQ(entry->height, -1);
    EXPECT_EQ(entry->format, 0u);
    EXPECT_FALSE(entry->loaded);
    gfx->setTexture(texture, 0);
    gfx->setTexture(texture, 0);
    EXPECT_EQ(gfx->streamQueue.size(), 1u);
    // Released before any thread reached it: dropped from the queue.
    gfx->releaseTexture(texture);
    EXPECT_TRUE(gfx->streamQueue.empty());
    EXPECT_EQ(gfx->textureEntry(texture), nullptr);
}

// Deferred textures decoded as the streaming thread would, waiting for the main thread.
TEST_F(TextureTableTest, StreamedTexturesAreMadeWhileTheBudgetAllowsAndAtLeastOneStepPerCall)
{
    createRenderer();
    std::vector<int> textures;
    for (const char* name : {"hull.bmp", "other.bmp", "third.bmp", "keyed.tga"}) {
        textures.push_back(gfx->loadTexture(name, gpu::fmt_a8r8g8b8, TEX_DEFERRED, 0, 0));
        gfx->setTexture(textures.back(), 0);
    }
    for (const StreamRequest& queued : gfx->streamQueue) {
        gfx->streamedTextures.push_back(
            {queued.handle, queued.serial, decode_texture_file(queued.request, texture_device_info(*gfx))});
    }
    gfx->streamQueue.clear();
    const auto made = [this, &textures] {
        return std::count_if(textures.begin(), textures.end(),
            [this](int texture) { return gfx->textureEntry(texture)->object != nullptr; });
    };
    // A spent budget still takes a step: the first waiting texture's object is made, and at the
    // next call filled and handed to its entry.
    gfx->takeLoadedTextures(StreamClock::duration::zero());
    EXPECT_EQ(made(), 0);
    gfx->takeLoadedTextures(StreamClock::duration::zero());
    EXPECT_EQ(made(), 1);
    EXPECT_NE(gfx->textureEntry(textures[0])->object, nullptr);
    gfx->takeLoadedTextures(stream_budget_unlimited);
    EXPECT_EQ(made(), 4);
    EXPECT_TRUE(gfx->streamedTextures.empty());
}

// The preload thread's effect textures wait beside the streamed ones and share their budget: a
// frame does not make them all at once.
TEST_F(TextureTableTest, PreloadedTexturesShareTheStreamingBudget)
{
    createRenderer();
    for (const char* name : {"hull.bmp", "other.bmp", "third.bmp"}) {
        const TextureRequest request{name, gpu::fmt_a8r8g8b8, TEX_PINNED, 0, 0};
        preload_decoded.push_back({request, decode_texture_file(request, texture_device_info(*gfx))});
    }
    for (int step = 0; step < 2; ++step)
        gfx->takeLoadedTextures(StreamClock::duration::zero());
    EXPECT_EQ(preloaded_textures.size(), 1u);
    EXPECT_EQ(preload_decoded.size(), 2u);
    gfx->takeLoadedTextures(stream_budget_unlimited);
    EXPECT_EQ(preloaded_textures.size(), 3u);
    for (const int texture : preloaded_textures)
        EXPECT_NE(gfx->textureEntry(texture)->object, nullptr);
    gfx->stopLoaderThreads();
}

// A streamed texture larger than a frame's share is filled over several frames: until its last
// band it has no object (it draws as any texture not loaded yet), a bind meanwhile does not queue
// it again, and a device reset in the middle (its object is a default-pool one) is not refused and
// leaves a new object to fill.
TEST_F(TextureTableTest, LargeStreamedTextureHasNoObjectUntilItsLastBand)
{
    createRenderer();
    dir.write("textures/wide.png", test_support::png_file(1024, 512, std::vector<uint32_t>(1024 * 512, 0xFF204060)));
    fsmgr_shutdown();  // the file layer finds the new file once started again
    ASSERT_TRUE(fsmgr_init());
    const int texture = gfx->loadTexture("wide.png", gpu::fmt_a8r8g8b8, TEX_DEFERRED | TEX_DEFAULT_POOL, 0, 0);
    gfx->setTexture(texture, 0);
    ASSERT_EQ(gfx->streamQueue.size(), 1u);
    const StreamRequest queued = gfx->streamQueue.front();
    gfx->streamedTextures.push_back(
        {queued.handle, queued.serial, decode_texture_file(queued.request, texture_device_info(*gfx))});
    gfx->streamQueue.clear();
    const TextureEntry* const entry = gfx->textureEntry(texture);
    gfx->takeLoadedTextures(StreamClock::duration::zero());
    gfx->takeLoadedTextures(StreamClock::duration::zero());
    EXPECT_EQ(entry->object, nullptr);
    EXPECT_FALSE(entry->loaded);
    gfx->setTexture(texture, 0);
    EXPECT_TRUE(gfx->streamQueue.empty()) << "queued again while its object is being filled";
    gfx->setTexture(-1, 0);

    ASSERT_TRUE(gfx->resetDevice(nullptr));
    for (int frame = 0; frame < 100 && entry->object == nullptr; ++frame)
        gfx->takeLoadedTextures(StreamClock::duration::zero());
    ASSERT_NE(entry->object, nullptr);
    EXPECT_TRUE(entry->loaded);
    EXPECT_EQ(firstPixel(texture) & 0xFFFFFF, 0x204060u);
}

StreamClock::time_point fake_now;

StreamClock::time_point fake_clock()
{
    return fake_now;
}

TEST(StreamBudgetTest, StepsGoWhileTheLongestExpectedFitsAndTheFirstAlways)
{
    using std::chrono::microseconds;
    struct Case {
        StreamClock::duration budget;
        std::vector<StreamClock::duration> costs;  // of the steps in turn, the last repeating
        int waiting;
        StreamClock::duration expected;  // the longest step of the last budget
        int made;
        StreamClock::duration longest;  // measured under this budget
    };
    const StreamClock::duration none = StreamClock::duration::zero();
    const Case cases[] = {
        {microseconds(2000), {microseconds(500)}, 10, none, 4, microseconds(500)},   // starts at 0, 0.5, 1, 1.5 ms
        {microseconds(2000), {microseconds(700)}, 10, none, 2, microseconds(700)},   // a third would end at 2.1 ms
        {microseconds(2000), {microseconds(1000)}, 10, none, 2, microseconds(1000)},  // spent exactly at 2 ms
        // One alone overruns it: it still goes.
        {microseconds(2000), {microseconds(5000)}, 10, none, 1, microseconds(5000)},
        // After a 1.5 ms step at 1.6 ms, another of its kind would not fit.
        {microseconds(2000), {microseconds(100), microseconds(1500), microseconds(100)}, 10, none, 2,
         microseconds(1500)},
        // Short first steps do not hide the longer kind the last budget met: no start after 1.2 ms.
        {microseconds(2000), {microseconds(400)}, 10, microseconds(900), 3, microseconds(400)},
        // A step longer than the whole budget last time lets only the first go, and is not carried on.
        {microseconds(2000), {microseconds(300)}, 10, microseconds(5000), 1, microseconds(300)},
        {StreamClock::duration::zero(), {microseconds(0)}, 10, none, 1, none},
        {microseconds(2000), {microseconds(0)}, 10, none, 10, none},
        {microseconds(2000), {microseconds(500)}, 0, none, 0, none},
        {stream_budget_unlimited, {std::chrono::seconds(1)}, 10, std::chrono::seconds(2), 10, std::chrono::seconds(1)},
    };
    for (const Case& c : cases) {
        fake_now = StreamClock::time_point(std::chrono::hours(1));
        StreamBudget budget(c.budget, c.expected, fake_clock);
        int made = 0;
        while (made < c.waiting && budget.allows()) {
            fake_now += c.costs[std::min<size_t>(made, c.costs.size() - 1)];
            ++made;
        }
        const std::string what = "budget " + std::to_string(c.budget.count()) + " first cost "
            + std::to_string(c.costs[0].count()) + " expected " + std::to_string(c.expected.count());
        EXPECT_EQ(made, c.made) << what;
        if (made < c.waiting) {
            EXPECT_EQ(budget.longestStep(), c.longest) << what;
        }
    }
}

TEST_F(TextureTableTest, ResetRemakesDefaultPoolTexturesAndReloadsFiles)
{
    createRenderer();
    const int target = gfx->createTexture(1024, 768, "Virtual Backbuffer", 0, TEX_RENDER_TARGET);
    ASSERT_GE(target, 0);
    EXPECT_STREQ(gfx->textureEntry(target)->name, "Virtual Backbuffer");
    EXPECT_EQ(gfx->textureWidth(target), 1024);
    const int pooled = gfx->loadTexture("hull.bmp", 0, TEX_DEFAULT_POOL, 0, 0);
    const int pinnedVolume = gfx->loadTexture("cloud.dds", 0, TEX_VOLUME | TEX_PINNED, 0, 0);
    ASSERT_TRUE(gfx->resetDevice(nullptr));
    EXPECT_TRUE(gfx->textureEntry(target)->loaded);
    EXPECT_NE(gfx->textureEntry(target)->object, nullptr);
    EXPECT_TRUE(gfx->textureEntry(pooled)->loaded);
    // Pinned entries wait for their next use.
    EXPECT_FALSE(gfx->textureEntry(pinnedVolume)->loaded);
    gfx->setTexture(pinnedVolume, 0);
    EXPECT_TRUE(gfx->textureEntry(pinnedVolume)->loaded);

    LogWatch log;
    gfx->reloadTextures();
    EXPECT_TRUE(log.has("Texture reloaded: hull.bmp"));
    EXPECT_TRUE(log.has("Texture reloaded: cloud.dds"));
}

TEST_F(TextureTableTest, ARenderTargetTakesTheFramesFormatUnlessItKeepsItsOwn)
{
    createRenderer();
    ASSERT_NE(gfx->backBufferFormat(), static_cast<uint32_t>(gpu::fmt_a8r8g8b8))
        << "the case needs a frame without alpha";
    const int plain = gfx->createTexture(64, 48, nullptr, gpu::fmt_a8r8g8b8, TEX_RENDER_TARGET);
    const int kept = gfx->createTexture(64, 48, nullptr, gpu::fmt_a8r8g8b8, TEX_RENDER_TARGET | TEX_KEEP_FORMAT);
    ASSERT_GE(plain, 0);
    ASSERT_GE(kept, 0);
    EXPECT_EQ(static_cast<uint32_t>(gfx->textureFormat(plain)), gfx->backBufferFormat());
    EXPECT_EQ(gfx->textureFormat(kept), gpu::fmt_a8r8g8b8);
}

TEST_F(TextureTableTest, DuplicateCopiesSizeFormatAndName)
{
    createRenderer();
    const int source = gfx->createTexture(8, 8, "panel", gpu::fmt_a8r8g8b8, 0);
    const int copy = gfx->duplicateTexture(source);
    ASSERT_GE(copy, 0);
    EXPECT_NE(copy, source);
    EXPECT_STREQ(gfx->textureEntry(copy)->name, "panel");
    EXPECT_EQ(gfx->textureFormat(copy), gpu::fmt_a8r8g8b8);
    EXPECT_EQ(gfx->duplicateTexture(-1), -1);
}

}  // namespace
}  // namespace render_test

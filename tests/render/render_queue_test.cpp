// The shader manager's model queue on the recording device: order and runs, point lights, the
// passes that draw nothing, and the group kinds a mesh can have.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/file_layer.h"
#include "render/gfx_d3d.h"
#include "render/render_queue.h"
#include "render/render_queue_lights.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"
#include "render_fixture.h"
#include "support/allocation_watch.h"
#include "support/temp_dir.h"

namespace render_test {
namespace {

// The lighting effect's parameters as the queue and the manager set them; the shaders are empty.
constexpr const char* queue_test_effect = R"(
@parameter view_proj_matrix 0 matrix vertex
@parameter view_matrix 4 matrix vertex
@parameter normal_matrix 8 matrix vertex
@parameter proj_matrix 12 matrix vertex
@parameter world_matrix 16 matrix vertex
@parameter dlightPos 0 vector pixel
@parameter dlightColor 1 vector pixel
@parameter ambient 2 vector pixel
@parameter specularPower 3 float pixel
@parameter pLight 4 vector[4] pixel
@parameter lAttn 8 float[4] pixel
@parameter npLights 12 int pixel
@parameter Fullbright 13 bool pixel
@parameter NormalMap 14 bool pixel
@parameter SpecMap 15 bool pixel
@parameter IllumMap 16 bool pixel
@parameter EnvMap 17 bool pixel
@parameter Env 18 vector[6] pixel

@technique DirectLight
@vertex
void main() { gl_Position = vec4(0.0); }
@pixel
void main() { o_color = vec4(1.0); }

@technique PointLight
@vertex
void main() { gl_Position = vec4(0.0); }
@pixel
void main() { o_color = vec4(1.0); }
)";

// A mesh made by the test: one draw group per material, each told apart by its first index.
class QueueTestMesh : public QueuedMesh
{
public:
    // The parameter is moved from before the body runs, so the sizes below come from groups_.
    // Every material starts with -1 in all six texture slots, meaning no texture, and with no
    // flags.
    QueueTestMesh(GfxD3D& gfx, std::vector<DrawRange> groups) : groups_(std::move(groups))
    {
        vertexBuffer_ = gfx.createVertexBuffer(64, GFXVERTEXN3B, 8, 0);
        indexBuffer_ = gfx.createIndexBuffer(192);
        textures_.assign(groups_.size(), {-1, -1, -1, -1, -1, -1});
        flags_.assign(groups_.size(), 0);
    }

    bool queueSkinned() const override { return skinned; }
    uint32_t queueFlags() const override { return meshFlags; }
    int queueMaterialCount() const override { return static_cast<int>(groups_.size()); }
    const int32_t* queueTextures(int m) const override { return textures_[static_cast<size_t>(m)].data(); }
    uint32_t queueMaterialFlags(int m) const override { return flags_[static_cast<size_t>(m)]; }
    const DrawRange& queueGroup(int m) const override { return groups_[static_cast<size_t>(m)]; }
    int queueVertexBuffer() const override { return vertexBuffer_; }
    int queueIndexBuffer() const override { return indexBuffer_; }
    // One pair of buffers serves whichever group has ownBuffers set. Both stay -1 until a test
    // creates them.
    int queueGroupVertexBuffer(int) const override { return ownVertexBuffer; }
    int queueGroupIndexBuffer(int) const override { return ownIndexBuffer; }
    // Only counts the call, so a skinned mesh leaves no indexed draw on the recorder and its start
    // index is absent from drawnStarts().
    void drawQueuedSkinned(uint8_t) override { ++skinnedDraws; }

    bool skinned = false;
    uint32_t meshFlags = 0;
    int ownVertexBuffer = -1;
    int ownIndexBuffer = -1;
    int skinnedDraws = 0;
    // Indexed by material like groups_, and public so that a test can change slots and flags after
    // construction but before the flush.
    std::vector<std::array<int32_t, 6>> textures_;
    std::vector<uint32_t> flags_;

private:
    std::vector<DrawRange> groups_;
    int vertexBuffer_ = -1;
    int indexBuffer_ = -1;
};

// A list group of `triangles` triangles starting at `first`.
DrawRange queue_test_group(int first, int triangles = 2)
{
    // Zeroing the struct leaves strip and ownBuffers off, which makes the group a triangle list in
    // the mesh's shared buffers until a test sets them.
    DrawRange group{};
    group.firstIndex = first;
    group.triangleCount = triangles;
    group.lowestVertex = 0;
    group.vertexSpan = 4;
    return group;
}

// Runs the shared shader manager with two small programs made by the fixture. Tests queue meshes,
// flush with drawRenderQueue and then read the recorder's calls or the effects' parameter values.
// The manager outlives each test, so TearDown puts back whatever a test may have changed on it.
class RenderQueueTest : public RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // Both programs get the same effect text, so a parameter such as view_proj_matrix can be
        // read from either one to see which was used. The files must exist before the programs are
        // constructed below.
        data.write("shaders/queue_light.fx", queue_test_effect);
        data.write("shaders/queue_pos.fx", queue_test_effect);
        workingDir = std::make_unique<test_support::ScopedWorkingDir>(data.path());
        ASSERT_TRUE(fsmgr_init());
        createRenderer();
        renderer = gfx.get();
        manager = ShaderMgr::instance();
        manager->lightingEffect = new ShaderProgram("queue_light.fx");
        manager->posProgram = new ShaderProgram("queue_pos.fx");
        // The value helpers dereference the effect without a check, so a failed load has to stop
        // the test here.
        ASSERT_NE(manager->lightingEffect->effect(), nullptr);
        // createRenderer() has already cleared the list once; this drops what loading the two
        // programs recorded.
        recorder()->clear_calls();
    }

    void TearDown() override
    {
        // Items may still be queued, as after a flush of the last item only, and they refer to
        // meshes that were locals of the finished test body.
        manager->renderQueue.clear();
        // The fixture made these programs with new, so it deletes them, while the device still
        // exists, and nulls the manager's pointers so that no later test finds them dangling.
        delete manager->lightingEffect;
        delete manager->posProgram;
        manager->lightingEffect = nullptr;
        manager->posProgram = nullptr;
        // The reflection pass and the model lighting switch are global state that single tests
        // change, so both go back to their defaults here, even when the test failed.
        manager->setReflectionPass(false);
        model_lighting_enabled = 1;
        renderer = nullptr;
        RendererTest::TearDown();
        fsmgr_shutdown();
        // Leaves the temporary folder before `data`, which is destroyed later with the fixture,
        // goes away.
        workingDir.reset();
    }

    // Both matrices are defaults, so queued items differ only by mesh, lit flag and look. The
    // default look is a whole, unfaded instance.
    void queue(QueuedMesh& mesh, uint8_t lit, const QueuedLook& look = {})
    {
        manager->queueMesh(&mesh, dvMatrix(), dvMatrix(), lit, look);
    }

    // The distance is stored in x and the falloff is ten times as large, so one light can be
    // recognised by either value: distance 3 has falloff 30.
    void addPointLight(float distance)
    {
        const int light = gfx->createLight();
        gfx->setLightType(light, LIGHT_POINT);
        gfx->setLightPosition(light, dvVector(distance, 0.0f, 0.0f));
        gfx->setLightFalloff(light, distance * 10.0f);
    }

    // The start index of every indexed draw, in order.
    std::vector<int> drawnStarts() const
    {
        std::vector<int> starts;
        for (const std::string& line : calls("draw_indexed_primitive")) {
            unsigned type = 0, base = 0, min = 0, count = 0, start = 0, prims = 0;
            // The fifth number is the start index, which names the group drawn:
            // "draw_indexed_primitive 4 0 0 4 30 2" yields 30.
            std::sscanf(line.c_str(), "draw_indexed_primitive %u %u %u %u %u %u", &type, &base, &min, &count, &start,
                &prims);
            starts.push_back(static_cast<int>(start));
        }
        return starts;
    }

    // The last call starting with `prefix` before the draw-th indexed draw; "" when none.
    std::string lastBeforeDraw(size_t draw, const std::string& prefix) const
    {
        // Draws count from 0. The search starts at the beginning of the list, not at the previous
        // draw, because a state set earlier stays in force until it is set again.
        std::string last;
        size_t draws = 0;
        for (const std::string& line : allCalls()) {
            // The counter moves only on draw lines, since the right side of the && is not
            // evaluated for others. With draw = 1 the first draw line is passed and the second
            // returns.
            if (line.starts_with("draw_indexed_primitive") && draws++ == draw)
                return last;
            if (line.starts_with(prefix))
                last = line;
        }
        // Reached when fewer draws were recorded than asked for, even if the prefix was seen.
        return "";
    }

    size_t passesBegun() const { return calls("set_vertex_shader shader").size(); }
    // Reads only the first component, which for a light is the x that addPointLight() sets, and
    // for a matrix its first element.
    float lightingValue(const char* name) const { return manager->lightingEffect->effect()->value(name)[0]; }
    float posValue(const char* name) const { return manager->posProgram->effect()->value(name)[0]; }

    test_support::TempDir data;
    std::unique_ptr<test_support::ScopedWorkingDir> workingDir;
    ShaderMgr* manager = nullptr;
};

TEST(RenderQueueItemOrder, LargerKeysFirstThenLitBeforeUnlit)
{
    struct Case {
        uintptr_t keyA;
        uint8_t litA;
        uintptr_t keyB;
        uint8_t litB;
        bool aFirst;
    };
    // Keys differing only above the low 32 bits must still be told apart.
    const uintptr_t high = static_cast<uintptr_t>(1) << (sizeof(uintptr_t) > 4 ? 32 : 16);
    // The key outranks the lit flag, so {20, unlit} goes before {10, lit}. Equal items must
    // compare false, as a strict ordering for sorting requires. In the last two rows the low parts
    // are both 1, so a comparison cut to 32 bits would call the keys equal on a 64-bit build. A
    // 32-bit build shifts by 16 instead, because shifting by the full width is undefined.
    const Case cases[] = {
        {20, 0, 10, 1, true},
        {10, 1, 20, 0, false},
        {10, 1, 10, 0, true},
        {10, 0, 10, 1, false},
        {10, 1, 10, 1, false},
        {2 * high + 1, 1, high + 1, 1, true},
        {high + 1, 1, 2 * high + 1, 1, false},
    };
    for (const Case& c : cases) {
        RenderQueueItem a;
        RenderQueueItem b;
        a.key = c.keyA;
        a.lit = c.litA;
        b.key = c.keyB;
        b.lit = c.litB;
        EXPECT_EQ(RenderQueueItem::less(a, b), c.aFirst) << c.keyA << " " << int(c.litA) << " / " << c.keyB;
    }
}

TEST(RenderQueueLightSlots, NearestFourKeptAndTiesKeepTheFirstFound)
{
    QueueLightSlots slots;
    EXPECT_EQ(slots.used(), 0);
    EXPECT_EQ(slots.take(5.0f), 0);
    EXPECT_EQ(slots.take(1.0f), 1);
    EXPECT_EQ(slots.take(4.0f), 2);
    EXPECT_EQ(slots.take(2.0f), 3);
    // The slots hold 5, 1, 4, 2 here, so the farthest is slot 0. The result is the slot to fill,
    // and the other lights keep their places.
    EXPECT_EQ(slots.take(3.0f), 0);  // replaces 5
    EXPECT_EQ(slots.take(4.0f), -1);  // not nearer than the farthest held
    EXPECT_EQ(slots.take(9.0f), -1);
    EXPECT_EQ(slots.used(), 4);
    EXPECT_FLOAT_EQ(slots.distance(0), 3.0f);

    QueueLightSlots ties;
    for (int i = 0; i < 4; ++i)
        ties.take(7.0f);
    EXPECT_EQ(ties.take(6.0f), 0);  // the first of the equally far
}

TEST_F(RenderQueueTest, InstancesOfAMeshDrawAsOneRunLitBeforeUnlit)
{
    QueueTestMesh first(*gfx, {queue_test_group(0)});
    QueueTestMesh second(*gfx, {queue_test_group(30)});
    // An item's key is its mesh's address, and the order of two locals in memory is not fixed, so
    // the test finds out which one sorts first.
    QueueTestMesh& larger = &first > &second ? first : second;
    QueueTestMesh& smaller = &first > &second ? second : first;
    // Meshes and lit flags are queued interleaved, so the runs expected below can come only from
    // sorting.
    queue(smaller, 1);
    queue(larger, 0);
    queue(larger, 1);
    queue(smaller, 1);
    queue(larger, 1);
    manager->drawRenderQueue(false);

    const int largerStart = larger.queueGroup(0).firstIndex;
    const int smallerStart = smaller.queueGroup(0).firstIndex;
    // The larger mesh gives two lit draws and one unlit, then the smaller gives two lit. The start
    // indices cannot tell lit from unlit; the count of passes helps there.
    EXPECT_EQ(drawnStarts(), (std::vector<int>{largerStart, largerStart, largerStart, smallerStart, smallerStart}));
    // The lit run of the larger mesh and the smaller mesh's run share the lighting effect, which
    // is begun once; the unlit run takes the position-only program between them.
    EXPECT_EQ(passesBegun(), 3u);
    EXPECT_TRUE(manager->renderQueue.empty());
}

TEST_F(RenderQueueTest, ARunBeginsItsProgramOnceAndOnlyCommitsEachFurtherInstance)
{
    QueueTestMesh mesh(*gfx, {queue_test_group(0)});
    for (int i = 0; i < 4; ++i)
        queue(mesh, 1);
    manager->drawRenderQueue(false);
    EXPECT_EQ(drawnStarts().size(), 4u);
    EXPECT_EQ(passesBegun(), 1u);
    // The pass sends the vertex constants once; each further instance commits its own.
    EXPECT_EQ(calls("set_vertex_shader_constant_f").size(), 4u);
}

TEST_F(RenderQueueTest, LastOnlyDrawsTheLastItemUnsortedAndRemovesIt)
{
    QueueTestMesh a(*gfx, {queue_test_group(0)});
    QueueTestMesh b(*gfx, {queue_test_group(30)});
    queue(a, 1);
    queue(b, 1);
    // Passing true takes the item queued last, here b with start 30, whatever the keys are, and
    // leaves a in the queue.
    manager->drawRenderQueue(true);
    EXPECT_EQ(drawnStarts(), (std::vector<int>{30}));
    ASSERT_EQ(manager->renderQueue.size(), 1u);
    // The cast to the base class comes first because the queue is handed a QueuedMesh pointer, and
    // a base's address need not equal the whole object's.
    EXPECT_EQ(manager->renderQueue[0].key, reinterpret_cast<uintptr_t>(static_cast<QueuedMesh*>(&a)));
}

TEST_F(RenderQueueTest, FivePointLightsKeepTheNearestFourAndAddAPass)
{
    // The fifth light, at 3, arrives when all four slots are taken and replaces the farthest, the
    // 5 in slot 0.
    for (const float d : {5.0f, 1.0f, 4.0f, 2.0f, 3.0f})
        addPointLight(d);
    // This light is never made a point light. At 0.5 it is nearer than all the others, so counting
    // it by mistake would push one of them out.
    const int directional = gfx->createLight();
    gfx->setLightPosition(directional, dvVector(0.5f, 0.0f, 0.0f));
    QueueTestMesh mesh(*gfx, {queue_test_group(0)});
    queue(mesh, 1);
    manager->drawRenderQueue(false);

    EXPECT_FLOAT_EQ(lightingValue("npLights"), 4.0f);
    // Slots are in the order they were filled, not sorted by distance: 5, 1, 4, 2 becomes 3, 1, 4,
    // 2, with falloffs 30, 10, 40, 20.
    const float expected[4] = {3.0f, 1.0f, 4.0f, 2.0f};
    for (int slot = 0; slot < 4; ++slot) {
        const std::string light = "pLight[" + std::to_string(slot) + "]";
        const std::string falloff = "lAttn[" + std::to_string(slot) + "]";
        EXPECT_FLOAT_EQ(lightingValue(light.c_str()), expected[slot]) << slot;
        EXPECT_FLOAT_EQ(lightingValue(falloff.c_str()), expected[slot] * 10.0f) << slot;
    }
    EXPECT_EQ(drawnStarts().size(), 2u);  // the direct light, then the point lights
    // The point lights were drawn last, so the technique has to be switched back afterwards for
    // this to hold.
    EXPECT_EQ(manager->lightingEffect->effect()->technique(), "DirectLight");
}

TEST_F(RenderQueueTest, NoPointLightsMeansOnePassAndNoneInUse)
{
    const int far = gfx->createLight();
    gfx->setLightType(far, LIGHT_POINT);
    // The light has the point type but is switched off, so it must neither take a slot nor add a
    // pass.
    gfx->enableLight(far, false);
    QueueTestMesh mesh(*gfx, {queue_test_group(0)});
    queue(mesh, 1);
    manager->drawRenderQueue(false);
    EXPECT_FLOAT_EQ(lightingValue("npLights"), 0.0f);
    EXPECT_EQ(drawnStarts().size(), 1u);
}

TEST_F(RenderQueueTest, TheReflectionPassRemovesEverythingUndrawn)
{
    QueueTestMesh mesh(*gfx, {queue_test_group(0)});
    queue(mesh, 1);
    queue(mesh, 0);
    // The flush must still empty the queue in this pass, or the skipped items would turn up in the
    // next ordinary flush.
    manager->setReflectionPass(true);
    manager->drawRenderQueue(false);
    EXPECT_TRUE(drawnStarts().empty());
    EXPECT_TRUE(manager->renderQueue.empty());
}

TEST_F(RenderQueueTest, ASkinnedMeshDrawsItselfAndTheNextItemBeginsItsProgramAgain)
{
    // Array elements have rising addresses, so the order is known without comparing: larger keys
    // go first, giving starts 60, 30, 0 with the skinned mesh in the middle.
    std::array<QueueTestMesh, 3> meshes{QueueTestMesh(*gfx, {queue_test_group(0)}),
        QueueTestMesh(*gfx, {queue_test_group(30)}), QueueTestMesh(*gfx, {queue_test_group(60)})};
    // The middle one in queue order is skinned.
    QueueTestMesh& skinned = meshes[1];
    skinned.skinned = true;
    for (QueueTestMesh& mesh : meshes)
        queue(mesh, 1);
    manager->drawRenderQueue(false);
    EXPECT_EQ(skinned.skinnedDraws, 1);
    EXPECT_EQ(drawnStarts(), (std::vector<int>{60, 0}));
    // One pass is begun for the mesh before the skinned one and another for the mesh after it,
    // since the program cannot be assumed still set once a mesh has drawn itself.
    EXPECT_EQ(passesBegun(), 2u);
}

TEST_F(RenderQueueTest, WithoutModelLightingEveryItemTakesThePositionProgram)
{
    // With model lighting on, this light would give the lit mesh a second draw, so the count of 2
    // below shows that it is ignored.
    addPointLight(2.0f);
    model_lighting_enabled = 0;
    QueueTestMesh lit(*gfx, {queue_test_group(0)});
    QueueTestMesh unlit(*gfx, {queue_test_group(30)});
    queue(lit, 1);
    queue(unlit, 0);
    manager->drawRenderQueue(false);

    EXPECT_EQ(drawnStarts().size(), 2u);  // no point-light pass
    // Zero means the flush never set the matrix on the lighting effect; the position program
    // received it instead.
    EXPECT_FLOAT_EQ(lightingValue("view_proj_matrix"), 0.0f);
    EXPECT_NE(posValue("view_proj_matrix"), 0.0f);
    // Lit items are drawn without the alpha test, unlit ones with it.
    std::vector<std::string> alphaTests = calls("set_render_state 15");
    ASSERT_FALSE(alphaTests.empty());
    // The mesh at the larger address draws first, so the last alpha test state belongs to the
    // other one: if lit is larger, unlit comes last and leaves 1.
    const std::string expectedLast = &lit > &unlit ? "set_render_state 15 1" : "set_render_state 15 0";
    EXPECT_EQ(alphaTests.back(), expectedLast);
}

TEST_F(RenderQueueTest, GroupsWithoutTrianglesAreSkippedAndStripsAndOwnBuffersDraw)
{
    DrawRange strip = queue_test_group(12);
    strip.strip = 1;
    DrawRange own = queue_test_group(0);
    own.ownBuffers = 1;
    // These differ from the group's ordinary counts of 2 triangles and 4 vertices, so the recorded
    // draw shows which fields were used.
    own.ownTriangleCount = 7;
    own.ownVertexCount = 9;
    QueueTestMesh mesh(*gfx, {queue_test_group(0), queue_test_group(6, 0), strip, own, queue_test_group(24)});
    mesh.ownVertexBuffer = gfx->createVertexBuffer(9, GFXVERTEXN3B, 8, 0);
    // A list of 7 triangles needs 7 * 3 = 21 indices.
    mesh.ownIndexBuffer = gfx->createIndexBuffer(21);
    queue(mesh, 1);
    recorder()->clear_calls();
    manager->drawRenderQueue(false);

    // The numbers are primitive type, base vertex, lowest vertex, vertex count, start index and
    // triangle count. Type 4 is a list and 5 a strip. The empty group at index 6 leaves no line,
    // and the third line takes its 9 and 7 from the group's own counts.
    EXPECT_EQ(calls("draw_indexed_primitive"), (std::vector<std::string>{
        "draw_indexed_primitive 4 0 0 4 0 2",
        "draw_indexed_primitive 5 0 0 4 12 2",
        "draw_indexed_primitive 4 0 0 9 0 7",
        "draw_indexed_primitive 4 0 0 4 24 2",
    }));
    // Every material's run binds the mesh's buffers; the group with its own binds those too.
    EXPECT_EQ(calls("set_indices buffer").size(), 5u);
}

TEST_F(RenderQueueTest, MaterialSwitchesReachTheLightingEffect)
{
    QueueTestMesh mesh(*gfx, {queue_test_group(0), queue_test_group(6)});
    // The first material turns on switches that the second does not want. If the queue only ever
    // turned them on, Fullbright and SpecMap would still be 1 after the flush.
    mesh.flags_[0] = MATERIAL_FULL_BRIGHT | MATERIAL_SPECULAR_MAP;
    mesh.textures_[0][SLOT_SPECULAR] = 3;
    mesh.textures_[1][SLOT_NORMAL_MAP] = 4;
    queue(mesh, 1);
    recorder()->clear_calls();
    manager->drawRenderQueue(false);
    // The second material's switches are the ones left on the effect.
    EXPECT_FLOAT_EQ(lightingValue("Fullbright"), 0.0f);
    EXPECT_FLOAT_EQ(lightingValue("SpecMap"), 0.0f);
    EXPECT_FLOAT_EQ(lightingValue("NormalMap"), 1.0f);
    EXPECT_FLOAT_EQ(lightingValue("EnvMap"), 0.0f);  // no sky box
    EXPECT_EQ(drawnStarts(), (std::vector<int>{0, 6}));
}

TEST_F(RenderQueueTest, FadingItemsDrawLastBlendedByTheirOpacityWithTheirOwnTexture)
{
    QueueTestMesh mesh(*gfx, {queue_test_group(0)});
    QueueTestMesh other(*gfx, {queue_test_group(30)});
    const int own = gfx->createTexture(4, 4, "own", 0, 0);
    ASSERT_GE(own, 0);
    // The look holds the opacity and then the texture, with -1 for none. The fading instances are
    // queued before the whole ones, so drawing them last has to come from the sort.
    queue(mesh, 1, {0.5f, own});
    queue(other, 1, {0.25f, -1});
    queue(mesh, 1);
    queue(other, 1);
    manager->drawRenderQueue(false);

    // The whole instances first, in key order; then the fading ones, each a run of its own.
    const int first = &mesh > &other ? 0 : 30;
    // The starts are 0 and 30, so subtracting from 30 gives the other mesh's start.
    const int second = 30 - first;
    EXPECT_EQ(drawnStarts(), (std::vector<int>{first, second, first, second}));
    struct Expected {
        size_t draw;
        const char* blending;
        const char* source;
        const char* factor;
        const char* texture;
    };
    // Draws 2 and 3 are the fading ones, in key order. The other mesh's draw is therefore 5 -
    // meshFaded: 3 when this is 2, and 2 when it is 3.
    const size_t meshFaded = first == 0 ? 2 : 3;
    // The factor is the opacity as a byte repeated in all four channels: 0.5 gives 0x80808080,
    // which is 2155905152, and 0.25 gives 0x40404040, which is 1077952576.
    const Expected expected[] = {
        {0, "set_render_state 27 0", "set_render_state 19 5", "", "set_texture 0 null"},
        {1, "set_render_state 27 0", "set_render_state 19 5", "", "set_texture 0 null"},
        {meshFaded, "set_render_state 27 1", "set_render_state 19 14", "set_render_state 193 2155905152",
            "set_texture 0 texture"},
        {5 - meshFaded, "set_render_state 27 1", "set_render_state 19 14", "set_render_state 193 1077952576",
            "set_texture 0 null"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.draw);
        EXPECT_EQ(lastBeforeDraw(e.draw, "set_render_state 27 "), e.blending);
        EXPECT_EQ(lastBeforeDraw(e.draw, "set_render_state 19 "), e.source);
        // Whole instances have an empty factor, because the destination and factor states have no
        // effect while blending is off.
        if (e.factor[0] != '\0') {
            EXPECT_EQ(lastBeforeDraw(e.draw, "set_render_state 20 "), "set_render_state 20 15");
            EXPECT_EQ(lastBeforeDraw(e.draw, "set_render_state 193 "), e.factor);
        }
        EXPECT_EQ(lastBeforeDraw(e.draw, "set_texture 0 "), e.texture);
    }
}

TEST_F(RenderQueueTest, AWarmFlushMakesNoHeapAllocation)
{
    // Without the counting build the difference below would prove nothing, so the test is skipped
    // rather than passed.
    if (!test_support::watching_allocations())
        GTEST_SKIP() << "allocations are counted only in the sanitizer build";
    // Five lights force a slot to be replaced, and the meshes add a strip, material switches and a
    // skinned draw, so the measured flush covers many of the queue's paths.
    for (const float d : {5.0f, 1.0f, 4.0f, 2.0f, 3.0f})
        addPointLight(d);
    DrawRange strip = queue_test_group(12);
    strip.strip = 1;
    QueueTestMesh lit(*gfx, {queue_test_group(0), strip});
    lit.flags_[0] = MATERIAL_SPECULAR_MAP;
    lit.textures_[0][SLOT_SPECULAR] = 3;
    lit.textures_[1][SLOT_NORMAL_MAP] = 4;
    QueueTestMesh skinned(*gfx, {queue_test_group(0)});
    skinned.skinned = true;
    // Queues 60 items each time. Both frames are the same size, so storage grown by the first is
    // enough for the second.
    const auto queueFrame = [&] {
        for (int i = 0; i < 20; ++i) {
            queue(lit, 1);
            queue(lit, 0);
            queue(skinned, 1);
        }
    };
    // The recorder's own growing call list would otherwise be counted as allocations of the flush.
    recorder()->set_recording(false);
    queueFrame();
    manager->drawRenderQueue(false);

    queueFrame();
    // Taken after the second frame is queued, so only the flush itself is measured.
    const long before = test_support::allocations_on_this_thread();
    manager->drawRenderQueue(false);
    EXPECT_EQ(test_support::allocations_on_this_thread() - before, 0);
    // Twenty skinned items in each of two flushes make 40, which shows that the measured flush
    // really drew.
    EXPECT_EQ(skinned.skinnedDraws, 40);
}

}  // namespace
}  // namespace render_test

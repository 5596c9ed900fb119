/*
 * Checks how a model's animations are found, read and stored, from the list text up to a loaded
 * tree of nodes. The first tests feed the list parser, the file naming, the pack walker and the
 * extension reader directly with bytes built in memory. The fixture tests then write a list and
 * animation files into a data tree, load them through the root node and look at the tracks and
 * frame matrices of each mesh. Frame positions are chosen so that a matrix tells which file, node
 * and frame it came from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/animation_files.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/mesh_animation.h"
#include "support/definition_files.h"
#include "support/object_kit.h"
#include "tests/model/animation_tree_kit.h"
#include "tests/model/mesh_test_gfx.h"
#include "tools/data_writers/animation_writer.h"

namespace {

using Float3 = AnimationImage::Float3;

// One list text and what parsing it must give. For a list that is not usable only the return value
// is compared, so the remaining fields are fillers.
struct ListCase {
    const char* what;
    const char* text;
    bool usable;
    bool counting;
    int total;
    const char* pack;
    std::vector<std::pair<std::string, std::string>> entries;
};

TEST(AnimationList, HeaderPackLinesAndAnimationLines)
{
    const ListCase cases[] = {
        {"a total and three animations", "120\nwalk Walk\nrun Run\r\nidle Idle\n", true, false, 120, "",
         {{"walk", "Walk"}, {"run", "Run"}, {"idle", "Idle"}}},
        {"comments, blank and carriage-return lines", "; frames\n30\n\n;x y\n\r\n\twave  Wave \n", true, false, 30, "",
         {{"wave", "Wave"}}},
        {"a '[' header counts and names no pack", "[ANIMS]\nwalk Walk\n", true, true, 0, "", {{"walk", "Walk"}}},
        {"the last pack line wins", "40\n[first]\nwalk Walk\n[second]\n", true, false, 40, "second.3DM", {{"walk", "Walk"}}},
        {"a pack line without ']' names nothing", "40\n[broken\nwalk Walk\n", true, false, 40, "", {{"walk", "Walk"}}},
        {"a line with one word has no name", "5\nwalk\n", true, false, 5, "", {{"walk", ""}}},
        {"a negative total", "-1\nwalk Walk\n", false, false, 0, "", {}},
        {"a total at the frame limit", "32768\nwalk Walk\n", false, false, 0, "", {}},
        {"an empty list", "", true, false, 0, "", {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationList list;
        ASSERT_EQ(parse_animation_list(c.text, list), c.usable);
        if (!c.usable)
            continue;
        EXPECT_EQ(list.counting, c.counting);
        EXPECT_EQ(list.totalFrames, c.total);
        EXPECT_EQ(list.pack, c.pack);
        // The parsed entries are turned into file and name pairs so that one comparison covers
        // their number, order and contents.
        std::vector<std::pair<std::string, std::string>> entries;
        for (const AnimationListEntry& entry : list.entries)
            entries.emplace_back(entry.file, entry.name);
        EXPECT_EQ(entries, c.entries);
    }
}

// The replacement starts at the last dot and ignores the case of the old extension, so "a.b.3d"
// keeps its "a.b". A name without a dot comes back unchanged.
TEST(AnimationList, NamesBesideTheModelFile)
{
    EXPECT_EQ(animation_list_name("ship.3D"), "ship.ini");
    EXPECT_EQ(animation_pack_name("ship.3D"), "ship.3DM");
    EXPECT_EQ(animation_list_name("a.b.3d"), "a.b.ini");
    EXPECT_EQ(animation_list_name("ship"), "ship");
}

TEST(AnimationPackChunks, TheNextChunkFollowsTheSizeWhateverTheContents)
{
    // The empty middle chunk shows that a size of 0 does not end the walk; only running out of
    // whole chunks does.
    std::vector<uint8_t> pack = animation_pack(std::vector<std::vector<uint8_t>>{{1, 2, 3}, {}, {9}});
    pack.insert(pack.end(), {0xFF, 0xFF, 0xFF, 0x7F, 1});  // a size past the end
    AnimationPack chunks(pack);
    std::span<const uint8_t> contents;
    std::vector<size_t> sizes;
    while (chunks.nextChunk(contents))
        sizes.push_back(contents.size());
    EXPECT_EQ(sizes, (std::vector<size_t>{3, 0, 1}));
    // Asking again after the end still gives false, so a caller may repeat the call without
    // reading the bad tail.
    EXPECT_FALSE(chunks.nextChunk(contents));
}

TEST(AnimationExtension, ReadsTheBlockOnlyWhenItIsWhole)
{
    AnimationImage image(1, 0);
    AnimationImage::Extension extension;
    // Two bones, each a 4x4 matrix stored row by row with the translation in the last row. Element
    // 14 is row 3, column 2, which is why 7 is expected at m[3][2].
    extension.binds.assign(2, std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1});
    extension.origin = {0, 0, 0};
    // An extent of 2047 comes back as a scale of 1 along x: the extent is divided by 2047, the
    // largest 11-bit value.
    extension.extent = {2047, 2047, 1023};
    extension.packedPositions = {1, 2, 3};
    extension.normals.assign(3, Float3{0, 1, 0});
    const std::vector<uint8_t> bytes = image.finish(&extension);
    // The block follows a 12-byte header, since this image has no nodes and so nothing between the
    // two.
    const std::span<const uint8_t> afterHeader = std::span<const uint8_t>(bytes).subspan(12);

    table_cursor whole(afterHeader);
    ASSERT_TRUE(read_extension_tag(whole));
    AnimTrack track;
    // The bone and vertex counts come from the caller and must agree with the 2 binds and 3
    // positions written above. Nothing may remain afterwards, which shows that the block was
    // consumed exactly.
    ASSERT_TRUE(read_extension_block(whole, 2, 3, track));
    EXPECT_EQ(whole.remaining(), 0u);
    EXPECT_FLOAT_EQ(track.bindSet[1].m[3][2], 7.0f);
    EXPECT_EQ(track.setPositions, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_FLOAT_EQ(track.setScale[0], 1.0f);

    // The first refusal drops just the last byte; the second keeps all the bytes but asks for one
    // bone more than the limit.
    const struct {
        const char* what;
        size_t cut;
        int bones;
    } refusals[] = {{"cut short", 1, 2}, {"too many bones", 0, MAX_SKIN_BONES + 1}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        table_cursor in(afterHeader.first(afterHeader.size() - r.cut));
        // The block reader starts right after the tag, so the tag has to be consumed first. A
        // refused block must leave the track empty, not half filled.
        read_extension_tag(in);
        AnimTrack untouched;
        EXPECT_FALSE(read_extension_block(in, r.bones, 3, untouched));
        EXPECT_TRUE(untouched.bindSet.empty());
        EXPECT_TRUE(untouched.setPositions.empty());
    }

    // The tag is matched without regard to case.
    const std::vector<uint8_t> lower{'e', 'x', 't', '1'};
    table_cursor anyCase(lower);
    EXPECT_TRUE(read_extension_tag(anyCase));
}

// A model "ship.3D" of a root mesh and one child mesh, with its animation files in a data tree.
class AnimationLoadingTest : public ::testing::Test {
protected:
    // The root is node 0 and the arm node 1; the blocks in an animation file follow this order.
    void SetUp() override
    {
        test_support::give_mesh(root, "hull");
        child = test_support::add_child(root, test_support::model_node("arm"));
    }

    // An animation of `frames` key frames per node; node n's frames move along x by n x `base`
    // + the frame number.
    static std::vector<uint8_t> animation(int frames, int rate, float base, const AnimationImage::Extension* ext = nullptr,
                                          int nodes = 2)
    {
        AnimationImage image(frames, rate);
        for (int node = 0; node < nodes; ++node) {
            image.flags(0);
            // Node 0 uses the base itself, so it shares its positions with node 1. With a base of
            // 100, nodes 0 and 1 start at x = 100, node 2 at 200 and node 3 at 300, each one
            // further along per frame.
            for (int f = 0; f < frames; ++f)
                image.keyMatrix(Float3{node == 0 ? base + float(f) : float(node) * base + float(f), 0, 0});
        }
        return image.finish(ext);
    }

    void file(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        data.raw(name, std::string(bytes.begin(), bytes.end()));
    }

    // Tests put their list and animation files in place before calling this, because the data tree
    // is started and read here in one go.
    void load()
    {
        ASSERT_TRUE(data.start());
        root.loadAnimations("ship.3D");
    }

    const AnimTrack& rootTrack(int i) const { return root.mesh->animation.tracks[static_cast<size_t>(i)]; }

    test_support::DefinitionFiles data;
    dvModel root;
    dvModel* child = nullptr;
    mesh_test::MeshLogLines log;
};

TEST_F(AnimationLoadingTest, EachAnimationFromItsOwnFileNamedByTheList)
{
    data.raw("ship.ini", "42\nwalkfile Walk\nrunfile Run\n");
    file("walkfile.3D", animation(30, 15, 100));
    file("runfile.3D", animation(12, 24, 200));
    load();
    EXPECT_EQ(root.totalFrames, 42);
    EXPECT_EQ(root.animationCount, 2);
    ASSERT_EQ(root.mesh->animationCount, 2);
    EXPECT_EQ(rootTrack(0).name, "Walk");
    EXPECT_EQ(rootTrack(1).name, "Run");
    EXPECT_EQ(rootTrack(1).rate, 24);
    // Frames of all animations lie one after another in the mesh: Walk fills 0 to 29 and Run 30 to
    // 41, with endFrame one past the last. Matrix 30 is therefore Run's first frame, at its base
    // of 200.
    EXPECT_EQ(rootTrack(1).firstFrame, 30);
    EXPECT_EQ(rootTrack(1).endFrame, 42);
    EXPECT_FLOAT_EQ(root.mesh->animation.frameMatrices[30].m[3][0], 200.0f);
    const AnimTrack& childRun = child->mesh->animation.tracks[1];
    EXPECT_EQ(childRun.rate, 24);
    EXPECT_EQ(childRun.firstFrame, 30);
    EXPECT_EQ(child->animationCounter, 2);
    // The lookup ignores case: the list says "Run".
    EXPECT_EQ(root.findAnimation("run"), 1);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(AnimationLoadingTest, TheListsTotalIsKeptWhateverTheFilesHold)
{
    data.raw("ship.ini", "120\na A\nb B\nc C\n");
    for (const char* name : {"a.3D", "b.3D", "c.3D"})
        file(name, animation(2, 10, 0));
    load();
    // The three files hold only 6 frames together, yet the total and the storage both stay at the
    // 120 the list announces.
    EXPECT_EQ(root.totalFrames, 120);
    EXPECT_EQ(root.animationCount, 3);
    EXPECT_EQ(root.mesh->animation.frameCapacity(), 120);
}

TEST_F(AnimationLoadingTest, CountingModeAddsTheFilesFrames)
{
    data.raw("ship.ini", "[counted]\na A\nmissing M\nb B\n");
    file("a.3D", animation(5, 10, 0));
    file("b.3D", animation(7, 10, 0));
    load();
    // Only the files that exist count: 5 + 7 = 12.
    EXPECT_EQ(root.totalFrames, 12);
    EXPECT_EQ(root.animationCount, 2);
    ASSERT_EQ(root.mesh->animationCount, 2);
    EXPECT_EQ(rootTrack(1).name, "B");  // the missing animation takes no index
    // The list is gone through once to count the frames and once to load them, so the missing file
    // is reported each time.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Animation file does not exist:missing.3D"), 2);
}

TEST_F(AnimationLoadingTest, APackNamedByTheListIsUsedChunkByChunk)
{
    data.raw("ship.ini", "20\n[moves]\na A\nb B\nc C\n");
    std::vector<uint8_t> padded = animation(3, 10, 10);
    padded.insert(padded.end(), 16, 0xEE);  // more than the contents read
    // Spoiling the first byte makes the header check fail for this chunk alone.
    std::vector<uint8_t> wrongTag = animation(3, 10, 20);
    wrongTag[0] = 'X';
    file("moves.3DM", animation_pack(std::vector<std::vector<uint8_t>>{padded, wrongTag, animation(4, 10, 30)}));
    // This pack has the default name beside the model. Its base of 99 would show up in matrix 0 if
    // it were taken instead of the one the list names.
    file("ship.3DM", animation_pack(std::vector<std::vector<uint8_t>>{animation(3, 10, 99)}));
    load();
    ASSERT_EQ(root.mesh->animationCount, 2);
    EXPECT_FLOAT_EQ(root.mesh->animation.frameMatrices[0].m[3][0], 10.0f);
    // Chunks are paired with list lines by position, so C still gets the third chunk. The refused
    // B takes neither a track nor frames, and C begins at frame 3, right after A's three.
    EXPECT_EQ(rootTrack(1).name, "C");
    EXPECT_FLOAT_EQ(root.mesh->animation.frameMatrices[3].m[3][0], 30.0f);
    EXPECT_EQ(log.lines, std::vector<std::string>{"Animation file header mis-match:moves.3DM"});
}

TEST_F(AnimationLoadingTest, FramesBeyondTheListsTotalAreRefused)
{
    data.raw("ship.ini", "10\na A\nb B\n");
    file("a.3D", animation(8, 10, 0));
    file("b.3D", animation(8, 10, 0));
    load();
    // The list allows 10 frames. The first file uses 8, and the second would need 16, so it is
    // refused whole, with no attempt to fit in two of its frames.
    ASSERT_EQ(root.mesh->animationCount, 1);
    EXPECT_EQ(child->mesh->animationCount, 1);  // the tree stays alike
    EXPECT_EQ(root.mesh->animation.framesLoaded, 8);
    // One message covers the refusal for the whole tree, not one for each node.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(AnimationLoadingTest, TheExtensionBlockIsReadOnlyForSkinnedModels)
{
    AnimationImage::Extension ext;
    // One bind, one position and one normal match the single bone and single vertex given to the
    // model further down.
    ext.binds.assign(1, std::array<float, 16>{});
    ext.packedPositions = {7};
    ext.normals.assign(1, Float3{0, 0, 1});
    for (const bool skinned : {false, true}) {
        SCOPED_TRACE(skinned ? "skinned" : "plain");
        // Two frames of a one-node model: a skinned mesh has no flags word, a box and its bone.
        const auto frames = [skinned](const AnimationImage::Extension* e) {
            AnimationImage image(2, 10);
            if (!skinned)
                image.flags(0);
            for (int f = 0; f < 2; ++f) {
                image.keyMatrix(Float3{0, 0, 0});
                if (skinned) {
                    image.frameBox({0, 0, 0}, {1, 1, 1});
                    image.bone({0, 0, 0, 1}, {0, 0, 0});
                }
            }
            const std::vector<uint8_t> bytes = image.finish(e);
            return std::string(bytes.begin(), bytes.end());
        };
        // Each round has its own data tree and model, so the plain round leaves nothing behind for
        // the skinned one.
        test_support::DefinitionFiles files;
        files.raw("person.ini", "4\na A\nb B\n");
        files.raw("a.3D", frames(&ext));
        files.raw("b.3D", frames(nullptr));
        ASSERT_TRUE(files.start());
        dvModel model;
        // The model and its mesh each carry a skinned mark, and both are set to the same value
        // here.
        model.skinned = skinned;
        test_support::give_mesh(model, "person", {dvVector()});
        model.mesh->skinned = skinned ? 1 : 0;
        model.mesh->boneCount = 1;
        model.mesh->bones.resize(1);
        model.loadAnimations("person.3D");

        ASSERT_EQ(model.mesh->animationCount, 2);
        const MeshAnimation& a = model.mesh->animation;
        // The same file holds the block in both rounds, but the plain model takes no positions
        // from it.
        EXPECT_EQ(a.tracks[0].setPositions.size(), skinned ? 1u : 0u);
        if (skinned) {
            // Each animation has two frames, so skin frame 1 is the last of A and frame 2 the
            // first of B; each frame records the track it belongs to.
            EXPECT_EQ(a.skinFrames[1].track, 0);
            EXPECT_EQ(a.skinFrames[2].track, 1);
        }
    }
}

TEST_F(AnimationLoadingTest, AMeshSharedByTwoNodesTakesEachAnimationOnce)
{
    dvMesh* const shared = child->mesh;
    auto twinNode = std::make_unique<dvModel>();
    twinNode->mesh = shared;
    // The mesh now has two nodes holding it, so the second one needs its own reference.
    shared->addRef();
    const dvModel* const twin = test_support::add_child(root, std::move(twinNode));
    dvModel* const leg = test_support::add_child(root, test_support::model_node("leg"));
    data.raw("ship.ini", "6\na A\nb B\n");
    // Four node blocks are written, for root, arm, twin and leg in that order. The twin has a
    // block of its own even though its mesh is already served through the arm.
    file("a.3D", animation(3, 10, 100, nullptr, 4));
    file("b.3D", animation(3, 10, 200, nullptr, 4));
    load();
    EXPECT_EQ(shared->animationCount, 2);
    EXPECT_EQ(twin->animationCounter, 2);
    ASSERT_EQ(leg->mesh->animationCount, 2);
    // The leg's frames come from its own blocks: the twin's copy was passed over.
    EXPECT_FLOAT_EQ(leg->mesh->animation.frameMatrices[0].m[3][0], 300.0f);
    // Frame 5 is the last of B's three: node 3 x 200 + 2 = 602. Had the twin's block not been
    // stepped over, the leg would have read node 2's values, starting at 200.
    EXPECT_FLOAT_EQ(leg->mesh->animation.frameMatrices[5].m[3][0], 602.0f);
    // Frame 4 is B's second, taken from the arm's block: 200 + 1 = 201. The twin's block would
    // have given 401.
    EXPECT_FLOAT_EQ(shared->animation.frameMatrices[4].m[3][0], 201.0f);
}

TEST_F(AnimationLoadingTest, WithoutAListAVertexAnimatedRootLosesItsFlag)
{
    // No list is put in the data tree, so the flag promises key frames that cannot be found.
    // Loading clears it, logs one line and reserves no tracks.
    root.mesh->flags = MESH_VERTEX_ANIMATED;
    load();
    EXPECT_EQ(root.mesh->flags & MESH_VERTEX_ANIMATED, 0u);
    EXPECT_EQ(log.lines, std::vector<std::string>{"Keyframe flag set and no corresponding .ini file found"});
    EXPECT_EQ(root.mesh->animation.trackCapacity(), 0);
}

TEST_F(AnimationLoadingTest, CountingOnlySetsTheTotals)
{
    data.raw("ship.ini", "[x]\na A\nb B\n");
    file("a.3D", animation(5, 10, 0));
    file("b.3D", animation(6, 10, 0));
    ASSERT_TRUE(data.start());
    root.countAnimations("ship.3D");
    // The totals are 5 + 6 = 11 frames and two animations, while the mesh still has no room for
    // tracks: counting reserves nothing.
    EXPECT_EQ(root.totalFrames, 11);
    EXPECT_EQ(root.animationCount, 2);
    EXPECT_EQ(root.animationCounter, 2);
    EXPECT_EQ(root.mesh->animation.trackCapacity(), 0);
}

}  // namespace

/*
 * Checks how a mesh stores animation frames and poses itself from them, after first testing the
 * quaternion helpers. The mesh tests run in one order: allocateAnimation() sizes the storage,
 * readAnimationTrack() or readSkinFrames() fills it from a cursor over bytes built in memory, and
 * setPose() mixes two stored frames into the render vertices or bone matrices. Frames of all
 * tracks share one storage, and a track is a range in it. The fixtures hold the meshes and the log
 * lines, and release the meshes after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/packed_normals.h"
#include "model/mesh.h"
#include "model/mesh_animation.h"
#include "tests/model/animation_tree_kit.h"
#include "tests/model/mesh_test_gfx.h"
#include "tools/data_writers/animation_writer.h"

namespace {

using Float3 = AnimationImage::Float3;

// Compares component by component, so q and its negative count as different although they are the
// same rotation. The short-arc test depends on that.
void expect_quaternion(const Quaternion& q, const Quaternion& expected)
{
    EXPECT_NEAR(q.x, expected.x, 1e-5f);
    EXPECT_NEAR(q.y, expected.y, 1e-5f);
    EXPECT_NEAR(q.z, expected.z, 1e-5f);
    EXPECT_NEAR(q.w, expected.w, 1e-5f);
}

TEST(MeshAnimationSlerp, TakesTheShortArcAndFallsBackToLinearForNearlyEqualRotations)
{
    const Quaternion q{0.0f, 0.6f, 0.0f, 0.8f};
    // The second quaternion is q negated, the same rotation with a dot product of -1. Mixed as it
    // stands it would leave q, and at t = 1 arrive at -q; on the short arc the result is q for
    // each t.
    for (const float t : {0.0f, 0.3f, 1.0f})
        expect_quaternion(quaternion_slerp(q, {-q.x, -q.y, -q.z, -q.w}, t), q);

    // Two unit quaternions with a dot product of 0.99995 are about 0.01 radians apart, and slerp
    // divides by the sine of that small angle.
    const float half = std::acos(0.99995f);
    const Quaternion near{std::sin(half), 0.0f, 0.0f, 0.99995f};
    const Quaternion linear = quaternion_slerp({0, 0, 0, 1}, near, 0.25f);
    // The expected value is the plain weighted sum, not renormalised: x is about 0.0025 and w is
    // 0.75 + 0.25 * 0.99995 = 0.9999875.
    expect_quaternion(linear, {0.25f * near.x, 0.0f, 0.0f, 0.75f + 0.25f * near.w});

    const float s = std::sqrt(0.5f);
    const Quaternion quarterTurn = quaternion_slerp({0, 0, 0, 1}, {0, 0, s, s}, 0.5f);
    // A quarter turn has a half angle of 45 degrees, so halfway there the half angle is 22.5
    // degrees, 0.3926991 radians.
    expect_quaternion(quarterTurn, {0.0f, 0.0f, std::sin(0.3926991f), std::cos(0.3926991f)});
}

TEST(MeshAnimationSlerp, RotationMatrices)
{
    const dvMatrix identity = quaternion_to_matrix({0, 0, 0, 1});
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(identity.m[r][c], r == c ? 1.0f : 0.0f);

    const float s = std::sqrt(0.5f);
    const dvMatrix turn = quaternion_to_matrix({0, 0, s, s});
    // The signs fix the direction of the turn. A transposed matrix would swap them and still pass
    // the identity check above.
    EXPECT_NEAR(turn.m[0][1], -1.0f, 1e-6f);
    EXPECT_NEAR(turn.m[1][0], 1.0f, 1e-6f);
    EXPECT_NEAR(turn.m[2][2], 1.0f, 1e-6f);
}

// Meshes made by a test, released after it, with the engine log's lines.
class MeshAnimationTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The fixture holds the pointers, so tests must not release a mesh themselves. TearDown
        // also runs when an ASSERT has left the test early.
        for (dvMesh* held : meshes)
            held->release();
    }

    // The returned reference stays valid when more meshes are made: the vector may move its
    // pointers, not the meshes they point to.
    dvMesh& make(const std::string& name, int vertices, uint32_t flags)
    {
        meshes.push_back(anim_kit::mesh(name, vertices, flags));
        return *meshes.back();
    }

    mesh_test::MeshLogLines log;
    std::vector<dvMesh*> meshes;
};

// Key frames only, each moved along x by its number.
std::vector<uint8_t> key_frames(int frames, float scaleAxis = 1.0f)
{
    // The frame count given here goes into the header, which is cut off below, so it need not
    // match frames. The reader gets its count as an argument.
    AnimationImage image(1, 0);
    image.flags(0);
    for (int f = 0; f < frames; ++f)
        image.keyMatrix({Float3{scaleAxis, 0, 0}, Float3{0, 1, 0}, Float3{0, 0, 1}, Float3{float(f), 0, 0}});
    std::vector<uint8_t> bytes = image.finish();
    return {bytes.begin() + 12, bytes.end() - 4};  // without the header and the end tag
}

TEST_F(MeshAnimationTest, TracksFollowEachOtherInTheFrameStorage)
{
    dvMesh& mesh = make("hull", 0, 0);
    // Room for exactly 30 + 12 frames, and for one track more than is used.
    mesh.allocateAnimation(3, 42);
    // An x axis of length 2 makes the normalising visible: stored as read, m[0][0] would be 2.
    const std::vector<uint8_t> first = key_frames(30, 2.0f);
    const std::vector<uint8_t> second = key_frames(12);
    table_cursor in1(first);
    table_cursor in2(second);
    ASSERT_TRUE(mesh.readAnimationTrack(in1, 30));
    ASSERT_TRUE(mesh.readAnimationTrack(in2, 12));
    EXPECT_EQ(mesh.animationCount, 2);
    EXPECT_EQ(mesh.animation.tracks[0].firstFrame, 0);
    // endFrame is one past the last frame, so the second track starts at the number where the
    // first ends.
    EXPECT_EQ(mesh.animation.tracks[0].endFrame, 30);
    EXPECT_EQ(mesh.animation.tracks[1].firstFrame, 30);
    EXPECT_EQ(mesh.animation.tracks[1].endFrame, 42);
    EXPECT_FLOAT_EQ(mesh.animation.frameMatrices[29].m[0][0], 1.0f);  // axes normalised
    EXPECT_FLOAT_EQ(mesh.animation.frameMatrices[29].m[3][0], 29.0f);
    // Storage frame 41 is frame 11 of the second track, 30 + 11.
    EXPECT_FLOAT_EQ(mesh.animation.frameMatrices[41].m[3][0], 11.0f);
    // Nothing may be left over: in a file the next node's frames follow directly.
    EXPECT_EQ(in2.remaining(), 0u);
}

TEST_F(MeshAnimationTest, TracksThatDoNotFitAreRefusedWithoutReadingOrWriting)
{
    const std::vector<uint8_t> ten = key_frames(10);
    struct Case {
        const char* what;
        int tracks;
        int frames;
        int count;
        // How much of the ten-frame buffer the cursor is shown.
        size_t bytes;
        bool failedBefore;
    };
    // Each case breaks one condition and meets the others, so a refusal points at the check it
    // names.
    const Case cases[] = {
        {"more frames than the storage", 2, 9, 10, ten.size(), false},
        {"no free track", 0, 20, 10, ten.size(), false},
        {"bytes cut short", 2, 20, 10, ten.size() - 1, false},
        {"cursor already failed", 2, 20, 10, ten.size(), true},
        {"no frames", 2, 20, 0, ten.size(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dvMesh& mesh = make("hull", 0, 0);
        mesh.allocateAnimation(c.tracks, c.frames);
        table_cursor in(std::span<const uint8_t>(ten.data(), c.bytes));
        in.failed = c.failedBefore;
        EXPECT_FALSE(mesh.readAnimationTrack(in, c.count));
        EXPECT_EQ(mesh.animationCount, 0);
        EXPECT_EQ(mesh.animation.framesLoaded, 0);
        // The cursor has not moved, so the checks come before the first read, and a refusal leaves
        // neither a half-filled track nor a cursor stopped inside a frame.
        EXPECT_EQ(in.remaining(), c.bytes);
    }
}

TEST_F(MeshAnimationTest, FramesAtTheFrameLimitAreNotAllocated)
{
    dvMesh& mesh = make("hull", 0, 0);
    // The request is cut down to the limit instead of being taken as given, so the capacity can be
    // below what the caller asked for.
    mesh.allocateAnimation(1, 40000);
    EXPECT_EQ(mesh.animation.frameCapacity(), MAX_ANIMATION_FRAMES);
}

// meshFlags decide how frames are stored, animFlags how the bytes are written. Where the two
// differ, the frames are converted and the message is logged.
struct FormatCase {
    const char* what;
    uint32_t meshFlags;
    uint32_t animFlags;
    const char* message;  // null for none
};

// The frames of one track of a one-vertex mesh: the flags word, then per frame the key matrix,
// the box (0..2047, 0..2047, 0..1023: packed units are model units), the position, the normal and
// the trailer.
std::vector<uint8_t> vertex_track(uint32_t animFlags, const std::vector<Float3>& positions, uint16_t normalIndex,
                                  const Float3& normal)
{
    AnimationImage image(1, 0);
    image.flags(animFlags);
    for (const Float3& p : positions) {
        image.keyMatrix(Float3{0, 0, 0});
        image.frameBox({0, 0, 0}, {2047, 2047, 1023});
        if (animFlags & ANIM_POSITIONS_PACKED) {
            // x has the top 11 bits, y the next 11 and z the low 10, so {5, 6, 7} becomes 10485760
            // + 6144 + 7 = 10491911. The casts drop fractions, so packed positions must be whole
            // numbers within the box.
            image.u32(uint32_t(p[0]) << 21 | uint32_t(p[1]) << 10 | uint32_t(p[2]));
        } else {
            for (const float v : p)
                image.f32(v);
        }
        if (animFlags & ANIM_NORMALS_INDEXED) {
            image.u16(normalIndex);
        } else {
            for (const float v : normal)
                image.f32(v);
        }
        // The trailer is three floats; without them the next frame would begin 12 bytes too early.
        for (int i = 0; i < 3; ++i)
            image.f32(0.0f);
    }
    const std::vector<uint8_t> bytes = image.finish();
    return {bytes.begin() + 12, bytes.end() - 4};
}

Float3 table_normal(int index)
{
    const PackedNormal& n = packed_normal(index);
    return {n.x, n.y, n.z};
}

TEST_F(MeshAnimationTest, VertexFramesAreConvertedToTheMeshsFormat)
{
    const FormatCase cases[] = {
        {"float as float", 0, 0, nullptr},
        {"packed as packed", MESH_PACKED_POSITIONS | MESH_INDEXED_NORMALS, ANIM_POSITIONS_PACKED | ANIM_NORMALS_INDEXED, nullptr},
        {"float into a packed mesh", MESH_PACKED_POSITIONS, 0, "Mesh is packed, animation is not!"},
        {"packed into a float mesh", 0, ANIM_POSITIONS_PACKED, "Mesh is NOT packed, animation IS!"},
        {"float normals into an indexed mesh", MESH_INDEXED_NORMALS, 0, "Mesh normals INDEXED, animation is NOT!"},
        {"indexed normals into a float mesh", 0, ANIM_NORMALS_INDEXED, "Mesh NOT indexed, animation IS!"},
    };
    const int upIndex = nearest_normal_index(0, 1, 0);
    // The normal is read back from the table, because the nearest entry need not be exactly (0, 1,
    // 0). With a table normal, the float and indexed forms can be compared for equality.
    const Float3 up = table_normal(upIndex);
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The log lasts for the whole test, so lines of the case before would spoil the comparison
        // at the end.
        log.lines.clear();
        dvMesh& mesh = make("body", 1, MESH_VERTEX_ANIMATED | c.meshFlags);
        mesh.allocateAnimation(1, 1);
        // Both forms of the normal are passed; vertex_track() writes the one the flags ask for.
        const std::vector<uint8_t> bytes = vertex_track(c.animFlags, {{5, 6, 7}}, static_cast<uint16_t>(upIndex), up);
        table_cursor in(bytes);
        ASSERT_TRUE(mesh.readAnimationTrack(in, 1));
        EXPECT_EQ(in.remaining(), 0u);

        const MeshAnimation& a = mesh.animation;
        // A packed position means nothing without its own frame's scale and box corner, so it is
        // unpacked with those of frame 0.
        const Float3 stored = mesh.isPacked() ? unpack_position(a.framePackedPositions[0], a.frameScales[0], a.frameBoxes[0].min)
                                              : a.framePositions[0];
        EXPECT_NEAR(stored[0], 5.0f, 1e-3f);
        EXPECT_NEAR(stored[1], 6.0f, 1e-3f);
        EXPECT_NEAR(stored[2], 7.0f, 1e-3f);
        const Float3 normal = mesh.hasIndexedNormals() ? table_normal(a.frameNormalIndices[0]) : a.frameNormals[0];
        EXPECT_EQ(normal, up);
        std::vector<std::string> expected;
        if (c.message != nullptr)
            expected.push_back(c.message);
        // The whole log is compared, so matching formats must log nothing and a mismatch exactly
        // one line.
        EXPECT_EQ(log.lines, expected);
    }
}

TEST_F(MeshAnimationTest, NormalIndicesPastTheTableAreNotKept)
{
    dvMesh& mesh = make("body", 1, MESH_VERTEX_ANIMATED | MESH_INDEXED_NORMALS);
    mesh.allocateAnimation(1, 1);
    const std::vector<uint8_t> bytes = vertex_track(ANIM_NORMALS_INDEXED, {{1, 1, 1}}, 60000, {});
    table_cursor in(bytes);
    ASSERT_TRUE(mesh.readAnimationTrack(in, 1));
    // The track is accepted and the index replaced. Which normal it becomes is left open; it just
    // has to be inside the table, as drawing code looks it up.
    EXPECT_LT(mesh.animation.frameNormalIndices[0], packed_normal_count);
}

TEST_F(MeshAnimationTest, MarkerMeshesReadOnlyKeyMatrices)
{
    // The mesh has four vertices and the vertex-animated flag, yet its frames hold key matrices
    // alone. A reader going by the flag would look for boxes and vertices that are not in the
    // bytes.
    dvMesh& mesh = make("~pov", 4, MESH_VERTEX_ANIMATED);
    mesh.allocateAnimation(1, 3);
    const std::vector<uint8_t> keys = key_frames(3);
    table_cursor in(keys);
    ASSERT_TRUE(mesh.readAnimationTrack(in, 3));
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_FLOAT_EQ(mesh.animation.frameMatrices[2].m[3][0], 2.0f);
}

TEST_F(MeshAnimationTest, PoseBetweenTwoFramesOfAVertexAnimatedMesh)
{
    dvMesh& mesh = make("body", 1, MESH_VERTEX_ANIMATED);
    mesh.allocateAnimation(1, 2);
    const std::vector<uint8_t> bytes = vertex_track(0, {{10, 20, 30}, {20, 40, 60}}, 0, {0, 0, 1});
    table_cursor in(bytes);
    ASSERT_TRUE(mesh.readAnimationTrack(in, 2));
    mesh.renderVertices.resize(1);
    // renderToSource names the source vertex behind each render vertex. Both lists are filled by
    // hand here because setPose() writes its result through them.
    mesh.renderToSource = {0};

    const struct {
        float t;
        float x;
    } cases[] = {{0.0f, 10.0f}, {1.0f, 20.0f}, {0.5f, 15.0f}};
    for (const auto& c : cases) {
        mesh.setPose(0, 1, c.t);
        EXPECT_FLOAT_EQ(mesh.renderVertices[0].position[0], c.x);
        EXPECT_FLOAT_EQ(mesh.renderVertices[0].normal[2], 1.0f);
        EXPECT_FLOAT_EQ(mesh.boxMax[0], 2047.0f);
    }
    mesh.setPose(0, 5, 0.5f);  // a frame the mesh does not hold changes nothing
    EXPECT_FLOAT_EQ(mesh.renderVertices[0].position[0], 15.0f);
}

// A skinned mesh of two bones and one vertex, with two one-frame tracks: the first carries its
// own rest shape, the second does not.
class SkinPoseTest : public MeshAnimationTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; its TearDown also releases this mesh.
        MeshAnimationTest::SetUp();
        mesh = &make("person", 1, 0);
        mesh->skinned = 1;
        mesh->boneCount = 2;
        mesh->bones.resize(2);
        // Bone 0 moves vertex 0, while bone 1 is left without influences so that a test can see it
        // skipped.
        mesh->bones[0].influences = {0};
        mesh->bones[0].bind.setTranslation(dvVector(0, 0, 1));
        mesh->allocateAnimation(2, 2);
        for (int track = 0; track < 2; ++track) {
            AnimationImage image(1, 0);
            // Skinned frames start with the key matrix; no flags word comes before it.
            image.keyMatrix(Float3{0, 0, 0});
            image.frameBox({0, 0, 0}, {1, 1, 1});
            // The first bone's x translation is 1 in the first track and 2 in the second, so a mix
            // of the two frames shows its weight.
            image.bone({0, 0, 0, 1}, {float(track + 1), 0, 0});
            image.bone({0, 0, 0, 1}, {0, 0, 0});
            const std::vector<uint8_t> bytes = image.finish();
            // Skips the 12-byte header. The end tag may stay, since one frame is read and the
            // cursor stops before it.
            table_cursor in(std::span<const uint8_t>(bytes).subspan(12));
            ASSERT_TRUE(mesh->readSkinFrames(in, 1));
            // Each track has one frame, so frame and track share a number. The link is set by hand
            // here, and setPose() finds the rest shape through it.
            mesh->animation.skinFrames[static_cast<size_t>(track)].track = track;
        }
        AnimTrack& own = mesh->animation.tracks[0];
        // In the packed layout 1 << 21 is x = 1 with y and z 0, and a scale of 1 keeps it at one
        // unit. The other track gets no such list and falls back to the 9 stored below.
        own.setPositions = {1u << 21};
        own.setScale = {1, 1, 1};
        own.setNormals = {{0, 0, 1}};
        mesh->renderVertices.resize(1);
        mesh->renderVertices[0].position[0] = 9.0f;
        mesh->skinnedVertices.resize(1);
        mesh->renderToSource = {0};
        // -1 names no frame, so the first setPose() cannot find its frame already in place.
        mesh->animation.frameA = -1;
    }

    dvMesh* mesh = nullptr;
};

TEST_F(SkinPoseTest, BonesTakeBindThenPoseAndVerticesTheTracksRestShape)
{
    mesh->setPose(0, 1, 0.5f);
    // The bind moves up by 1, then the pose (translations 1 and 2, halfway) along x.
    const dvVector moved = mesh->bones[0].skinMatrix.transform(dvVector(0, 0, 0));
    EXPECT_FLOAT_EQ(moved.x, 1.5f);
    EXPECT_FLOAT_EQ(moved.z, 1.0f);
    const dvVector still = mesh->bones[1].skinMatrix.transform(dvVector(0, 0, 0));
    EXPECT_FLOAT_EQ(still.x, 0.0f);  // a bone that moves no vertex is skipped
    // The rest shape comes from the first frame's track, although half of the pose comes from the
    // other.
    EXPECT_EQ(mesh->animation.appliedTrack, 0);
    // The skinned vertex holds the rest position 1, without the bone's 1.5 added: the bone
    // matrices are kept apart from it.
    EXPECT_FLOAT_EQ(mesh->skinnedVertices[0].position[0], 1.0f);

    mesh->setPose(1, 1, 0.0f);
    EXPECT_EQ(mesh->animation.appliedTrack, 1);
    EXPECT_FLOAT_EQ(mesh->skinnedVertices[0].position[0], 9.0f);  // back to the stored shape
}

TEST_F(SkinPoseTest, TooManyBonesOrFramesItDoesNotHoldAreRefused)
{
    mesh->setPose(0, 7, 0.5f);
    // Frames 0 and 1 are all there is. A refused pose returns before any rest shape is applied, so
    // the track stays at -1.
    EXPECT_EQ(mesh->animation.appliedTrack, -1);

    dvMesh& big = make("giant", 1, 0);
    big.skinned = 1;
    // One bone above the limit; the bones vector is left alone, so the refusal has to come from
    // the count.
    big.boneCount = MAX_SKIN_BONES + 1;
    big.allocateAnimation(1, 1);
    const std::vector<uint8_t> bytes(2000, 0);
    table_cursor in(bytes);
    EXPECT_FALSE(big.readSkinFrames(in, 1));
    // No byte is taken, so the count is checked before the first frame is read.
    EXPECT_EQ(in.remaining(), bytes.size());
}

}  // namespace

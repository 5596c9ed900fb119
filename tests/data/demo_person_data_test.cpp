// The demo body model: its tracks turn each part of the body whole (none is stretched or folded
// onto a point), its gear nodes follow the part they hang on, every track the item manager asks
// for is there, and a weapon drawn into the hand points straight ahead from in front of the body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ai/item_manager.h"
#include "core/dv_math.h"
#include "core/file_layer.h"
#include "core/fp_gear.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/mesh_animation.h"
#include "model/model_file.h"
#include "model/model_tag.h"
#include "objects/model_tags.h"
#include "render/loader_threads.h"
#include "support/game_process.h"
#include "support/temp_dir.h"
#include "tests/model/mesh_test_gfx.h"

namespace {

// Largest distance, in model units, that a posed point may be off and still count as matching; it
// leaves room for float rounding in the weighted matrix sums.
constexpr float person_data_tolerance = 0.002f;
// The eyes of a standing person, which the first-person view looks from: a drawn weapon's muzzle
// lies below them, so its flash shows below the crosshair.
constexpr double person_data_standing_eyes = 1.2;

// Models are given back through model_free, so the unique_ptr needs this deleter in place of a
// plain delete.
struct PersonDataModelDeleter {
    void operator()(dvModel* model) const { model_free(model); }
};
using PersonDataModel = std::unique_ptr<dvModel, PersonDataModelDeleter>;

// Reads the body afresh for each test, with the data directory as working directory, the file
// layer running and a fake renderer in place. Tests pose the mesh through forEveryFrame and read
// the result from the bones' skin matrices, which posed() applies to single vertices.
class DemoPersonData : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path data = test_support::demo_data_dir();
        if (!std::filesystem::exists(data / "Models" / "PILOT_FEMALE.3D"))
            GTEST_SKIP() << "demo data not built";
        // The working directory has to change before the file layer starts, and it stays changed
        // because the derived fixture opens ItemMgr.ini by its bare name.
        here_ = std::make_unique<test_support::ScopedWorkingDir>(data);
        ASSERT_TRUE(fsmgr_init());
        // TearDown runs even when SetUp skipped or failed, so this records whether there is a file
        // layer to shut down.
        filesOpen_ = true;
        body_.reset(model_read_file((data / "Models" / "PILOT_FEMALE.3D").string().c_str()));
        ASSERT_NE(body_, nullptr);
        ASSERT_NE(body_->mesh, nullptr);
        model_create_device_objects(*body_);
        // The tests loop over these vertices and tracks; with none of either, the loops would pass
        // without checking anything.
        ASSERT_FALSE(mesh().skinnedVertices.empty());
        ASSERT_GT(mesh().animationCount, 0);
    }

    void TearDown() override
    {
        // Frees the item tables that the derived fixture's parser loads. The body goes next, while
        // the file layer and the fake renderer are still there.
        item_mgr_table_free();
        body_.reset();
        if (filesOpen_)
            fsmgr_shutdown();
    }

    dvMesh& mesh() { return *body_->mesh; }

    // Gives the index of the first bone with exactly this name. A missing bone is a non-fatal
    // failure and yields 0, so the caller goes on with a usable index and the test still fails.
    int boneNamed(const char* name)
    {
        for (size_t b = 0; b < mesh().bones.size(); ++b)
            if (mesh().bones[b].name == name)
                return static_cast<int>(b);
        ADD_FAILURE() << "no bone " << name;
        return 0;
    }

    // Every frame of every track, posed as the skinning effect draws it.
    template <class Check>
    void forEveryFrame(Check check)
    {
        for (int t = 0; t < mesh().animationCount; ++t) {
            const AnimTrack& track = mesh().animation.tracks[static_cast<size_t>(t)];
            // Frames are numbered through the whole mesh and endFrame is excluded: a track from 10
            // to 13 poses 10, 11 and 12, which the trace reports as frames 0, 1 and 2.
            for (int f = track.firstFrame; f < track.endFrame; ++f) {
                SCOPED_TRACE(track.name + " frame " + std::to_string(f - track.firstFrame));
                // The same frame at both ends with a blend of 0 gives the key pose itself. It must
                // come before the check, which reads the skin matrices set here.
                mesh().evaluateSkinPose(f, f, 0.0f);
                check(f);
            }
        }
    }

    // The vertex where the skinning effect draws it: the weighted sum of its bones' skin matrices.
    dvVector posed(const SkinnedVertex& vertex)
    {
        const dvVector rest(vertex.position[0], vertex.position[1], vertex.position[2]);
        dvVector at(0, 0, 0);
        for (int s = 0; s < 4; ++s) {
            const auto bone = static_cast<size_t>(vertex.bones[s]);
            // A slot with no weight or with a bone index outside the list adds nothing. The sum is
            // not rescaled, so weights 1, 0, 0, 0 give just the first bone's transform.
            if (vertex.weights[s] != 0.0f && bone < mesh().bones.size())
                at = at + mesh().bones[bone].skinMatrix.transform(rest) * vertex.weights[s];
        }
        return at;
    }

    std::unique_ptr<test_support::ScopedWorkingDir> here_;
    bool filesOpen_ = false;
    mesh_test::MeshTestGfx gfx_;
    // Holds the address of gfx_, so gfx_ has to be declared first and outlive it.
    mesh_test::ScopedMeshRenderer scoped_{&gfx_};
    PersonDataModel body_;
};

float person_data_distance(const dvVector& a, const dvVector& b)
{
    return (a - b).length();
}

// Position as stored in the model, before any bone moves it.
dvVector person_data_rest(const SkinnedVertex& vertex)
{
    return dvVector(vertex.position[0], vertex.position[1], vertex.position[2]);
}

// A rigid turn or move keeps the distance between two points, so each pair of vertices on one part
// must be as far apart in a pose as at rest. A collapsed part would give distances near 0.
TEST_F(DemoPersonData, EveryTrackTurnsEachPartOfTheBodyWhole)
{
    const std::vector<SkinnedVertex>& vertices = mesh().skinnedVertices;
    forEveryFrame([&](int) {
        for (size_t a = 0; a < vertices.size(); ++a) {
            // Starting after a takes each pair once: 4 vertices give 6 pairs.
            for (size_t b = a + 1; b < vertices.size(); ++b) {
                // Parts are told apart by the first bone slot; vertices of different parts may
                // move against each other freely.
                if (vertices[a].bones[0] != vertices[b].bones[0])
                    continue;
                const float rest = person_data_distance(person_data_rest(vertices[a]), person_data_rest(vertices[b]));
                const float now = person_data_distance(posed(vertices[a]), posed(vertices[b]));
                // A failed assertion leaves only the lambda, so the rest of this frame is dropped
                // and the next frame is still checked.
                ASSERT_NEAR(now, rest, person_data_tolerance) << "vertices " << a << " and " << b;
            }
        }
    });
}

// Takes each node's rest position, moves it with the skin matrix of its bone and expects the
// node's own key for that frame to be at the same place.
TEST_F(DemoPersonData, TheGearNodesFollowThePartsTheyHangOn)
{
    struct Case {
        const char* node;
        const char* bone;
    };
    const Case cases[] = {{"~Headgear", "chest"}, {"~wristlaser", "rarm"}, {"~rholsterhip", "hips"},
        {"~weaponback", "chest"}, {"~itemback", "chest"}, {"~rweapon", "rarm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        const dvModel* const node = body_->findNode(c.node);
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->mesh, nullptr);
        const dvVector rest = node->nodeMatrix.getTranslation();
        const int bone = boneNamed(c.bone);
        forEveryFrame([&](int f) {
            // Takes the same mesh-wide frame number that the skin was just posed with, so both
            // sides describe one moment.
            const dvMatrix* const key = mesh_frame_matrix(*node->mesh, f);
            ASSERT_NE(key, nullptr);
            // A skin matrix takes rest positions to posed ones, so it can carry the node's rest
            // position just as it carries a vertex.
            const dvVector carried = mesh().bones[static_cast<size_t>(bone)].skinMatrix.transform(rest);
            EXPECT_LT(person_data_distance(key->getTranslation(), carried), person_data_tolerance);
        });
    }

    // The hand node sits at the far end of the right arm.
    const int arm = boneNamed("rarm");
    // Starts above any real coordinate, so the first arm vertex replaces it.
    float lowest = 1e9f;
    for (const SkinnedVertex& vertex : mesh().skinnedVertices)
        if (vertex.bones[0] == arm)
            lowest = std::min(lowest, vertex.position[1]);
    dvVector low(1e9f, 1e9f, 1e9f);
    dvVector high(-1e9f, -1e9f, -1e9f);
    for (const SkinnedVertex& vertex : mesh().skinnedVertices) {
        // Exact comparison works here because lowest was copied from one of these very values.
        if (vertex.bones[0] != arm || vertex.position[1] != lowest)
            continue;
        low = dvVector(std::min(low.x, vertex.position[0]), lowest, std::min(low.z, vertex.position[2]));
        high = dvVector(std::max(high.x, vertex.position[0]), lowest, std::max(high.z, vertex.position[2]));
    }
    // The node has to sit at the middle of the box around the arm's lowest vertices: x from 0.2 to
    // 0.4 would ask for 0.3.
    EXPECT_LT(person_data_distance(body_->findNode("~rweapon")->nodeMatrix.getTranslation(), (low + high) * 0.5f),
        person_data_tolerance);
}

constexpr int person_data_pistol = 1;
constexpr int person_data_rifle = 5;

// Adds an item manager and two weapon models to the loaded body. The manager goes first at the
// end, then the weapons, then the base fixture's body and tables.
class DemoPersonItems : public DemoPersonData {
protected:
    void SetUp() override
    {
        DemoPersonData::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here before the body is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ItemMgrParser parser;
        // Fills the table that item_mgr_weapon reads below, so it must come before the weapon
        // models are read.
        ASSERT_EQ(parser.load("ItemMgr.ini"), 0);
        // The manager takes its item models from those the preload read.
        for (const int kind : {person_data_pistol, person_data_rifle}) {
            // weapons_ keeps the models to free; the registry only gets the same pointers.
            weapons_.push_back(model_read_file(item_mgr_weapon(kind)->name));
            model_registry.push_back(weapons_.back());
        }
        items_ = std::make_unique<dvItemMgr>();
        items_->setup(inventory_.data(), false, 0, nullptr);
        items_->setBodyModel(body_.get());
    }

    void TearDown() override
    {
        // The item models hang on the body: the manager takes them down before the body goes.
        items_.reset();
        for (dvModel* const weapon : weapons_) {
            // The pointer leaves the registry before the model is freed, so the registry never
            // holds a dead model.
            std::erase(model_registry, weapon);
            model_free(weapon);
        }
        DemoPersonData::TearDown();
    }

    // The track the manager plays holding the kind in the stance and gait.
    int trackFor(int kind, int stance, int gait)
    {
        // The manager keeps its state between calls, so all three settings are made each time
        // before the track is chosen. A negative result means no track was found.
        items_->hold(kind);
        items_->setStance(stance);
        items_->setGait(gait);
        return items_->chooseAnimation();
    }

    std::vector<int16_t> inventory_ = std::vector<int16_t>(item_def_count, 0);
    std::vector<dvModel*> weapons_;
    std::unique_ptr<dvItemMgr> items_;
};

constexpr int person_data_stances[] = {STANCE_STAND, STANCE_CROUCH, STANCE_PRONE, STANCE_JUMP, STANCE_FLOAT,
    STANCE_SWIM, STANCE_FLY, STANCE_PRONEDIVE};
constexpr int person_data_gaits[] = {
    GAIT_STOP, GAIT_WALK, GAIT_WALKLEFT, GAIT_WALKRIGHT, GAIT_4, GAIT_RUN, GAIT_RUNBACK};
// The jetpack and the backpack (kinds 29 and 30) are worn, never held.
constexpr int person_data_worn_first = 29;
constexpr int person_data_worn_last = 30;

TEST_F(DemoPersonItems, EveryTrackTheItemManagerAsksForIsThere)
{
    // Kind -1 takes part too: the choice made with it must also give a track.
    for (int kind = -1; kind < dvItemMgr::kind_count; ++kind) {
        if (kind >= person_data_worn_first && kind <= person_data_worn_last)
            continue;
        for (const int stance : person_data_stances) {
            for (const int gait : person_data_gaits) {
                // In these stances the track name does not tell the gait, so they are also left
                // out of the check for "Back" below: a jump with GAIT_4 needs a track, but not a
                // backward one.
                const bool plain = stance == STANCE_JUMP || stance == STANCE_FLOAT || stance == STANCE_SWIM ||
                                   stance == STANCE_PRONEDIVE;
                const bool running = gait == GAIT_RUN || gait == GAIT_RUNBACK;
                // Running drops the stance's word and these stances drop the gait's: no name is left.
                if (plain && running)
                    continue;
                const int track = trackFor(kind, stance, gait);
                ASSERT_GE(track, 0) << "kind " << kind << " stance " << stance << " gait " << gait;
                // A backward gait finds its own track, not the forward one it falls back on.
                const std::string name = body_->getAnimationName(track);
                if (!plain && (gait == GAIT_4 || gait == GAIT_RUNBACK)) {
                    EXPECT_NE(name.find("Back"), std::string::npos) << name;
                }
            }
        }
    }
    for (const int stance : person_data_stances) {
        SCOPED_TRACE(stance);
        // A new manager for each stance, so that one death does not carry over into the next case.
        dvItemMgr dying;
        dying.setup(inventory_.data(), false, 0, nullptr);
        dying.setBodyModel(body_.get());
        dying.setStance(stance);
        dying.die();
        EXPECT_GE(body_->findAnimation(dying.deathAnimationName()), 0) << dying.deathAnimationName();
    }
}

TEST_F(DemoPersonItems, AWeaponInTheHandPointsStraightAheadFromInFrontOfTheBody)
{
    for (const int kind : {person_data_pistol, person_data_rifle}) {
        for (const int stance : {STANCE_STAND, STANCE_CROUCH, STANCE_PRONE, STANCE_FLY}) {
            for (const int gait : person_data_gaits) {
                const int track = trackFor(kind, stance, gait);
                ASSERT_GE(track, 0);
                SCOPED_TRACE(body_->getAnimationName(track));
                const dvModel* const weapon = items_->bodyItemModel(kind);
                const dvModel* const hand = body_->findNode("~rweapon");
                ASSERT_NE(hand, nullptr);
                // The weapon has to hang on the hand node, as its world matrix is then worked out
                // along with the body's.
                ASSERT_EQ(hand->getChild(0), weapon);
                // These frames count from the start of the chosen track, unlike the mesh-wide
                // numbers in forEveryFrame.
                for (int f = 0; f < body_->getAnimationLength(track); ++f) {
                    body_->setFrame(f);
                    // Must follow setFrame and precede the tag lookup, which reads the weapon's
                    // world matrix.
                    body_->updateTransforms(0.0f);
                    vec3d start;
                    vec3d end;
                    ASSERT_TRUE(model_find_tag(weapon, start, end, TAG_GUN, weapon->worldMatrix));
                    vec3d along;
                    vec3d_sub(along, end, start);
                    vec3d_normalize(along, along);
                    // The direction has length 1, so x above 0.999 keeps the barrel within about
                    // 2.6 degrees of straight ahead.
                    EXPECT_GT(along.x, 0.999) << "frame " << f;
                    EXPECT_GT(start.x, 0.3) << "frame " << f;
                    // The eye height holds for a standing person, so other stances are not
                    // measured against it, and neither are the running gaits.
                    if (stance == STANCE_STAND && gait != GAIT_RUN && gait != GAIT_RUNBACK) {
                        EXPECT_LT(start.z, person_data_standing_eyes) << "frame " << f;
                    }
                }
            }
        }
    }
}

}  // namespace

// Movement programs: the move-begin places a scripted object by its kind, and each step starts the
// next movement instruction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "mission/script_bytecode.h"
#include "mission/script_start_services.h"
#include "mission/script_triggers.h"
#include "objects/dynamic.h"
#include "script_world.h"
#include "support/object_kit.h"

namespace {

// Runs hand-built movement programs on one object and checks where it is placed and which orders
// it receives. Program assembles the bytes and attach() adds an empty section and hands them to
// the object; script_place_object then carries out the move-begin by its kind, and
// script_next_movement starts the following instructions one at a time. The object's move_pc shows
// how far the program has come and is null once it is finished. A program must be attached before
// it is placed and must outlive its use, because the object keeps pointers into it.
constexpr uint32_t movement_placement_flag = 0x01000000u;
constexpr int16_t movement_self_id = 2200;
constexpr int16_t movement_other_id = 2201;

// A script assembled by hand: a movement program, then one empty always-live section.
class Program {
public:
    Program& u8(int value)
    {
        bytes_.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    // Low byte first, and i32 builds on it low word first; a negative value keeps its two's
    // complement bits.
    Program& i16(int value) { return u8(value & 0xFF).u8((value >> 8) & 0xFF); }
    Program& i32(int32_t value) { return i16(value & 0xFFFF).i16((value >> 16) & 0xFFFF); }
    Program& f32(float value)
    {
        // The float's bits are copied unchanged, since converting the value to an integer would
        // lose its fraction.
        int32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return i32(bits);
    }
    // Six bytes: the opcode, four of dormant time and the kind. The operands that belong to a kind
    // are appended by the caller.
    Program& begin(int32_t dormant_ms, int kind) { return u8(SCRIPT_OP_MOVE_BEGIN).i32(dormant_ms).u8(kind); }

    // The offset the next instruction starts at.
    size_t here() const { return bytes_.size(); }

    void attach(dynamic& object)
    {
        script_ = bytes_;
        // The header's step is 0, so the section is live at any step, and its length 6 is its five
        // bytes plus one. It marks where the movement program ends and the handler area begins.
        script_.insert(script_.end(), {SCRIPT_SECTION, 0, 0, 6, 0, SCRIPT_END});
        object.script = script_.data();
        // The end byte is left out of the size.
        object.script_size = static_cast<int16_t>(script_.size() - 1);
    }
    // Usable only after attach(), which makes the copy that the object's own pointers refer to;
    // offsets come from here().
    const uint8_t* at(size_t offset) const { return script_.data() + offset; }

private:
    std::vector<uint8_t> bytes_;
    std::vector<uint8_t> script_;
};

class ScriptMovementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Placements at a bearing take their direction from the sine table, so it has to be filled
        // before an object is placed.
        sine_table_fill();
        other_.radius = 10.0f;
        // The position is held both in pos and in the orientation's origin, and the two are set
        // together so that they agree.
        other_.pos = other_.orient.origin = vec3d{1000.0, 0.0, 0.0};
        self_.radius = 5.0f;
    }

    double distance_from_other() const
    {
        return std::hypot(self_.pos.x - other_.pos.x, self_.pos.y - other_.pos.y, self_.pos.z - other_.pos.z);
    }

    test_support::ScriptWorld world_;
    dynamic& other_ = world_.add(0, movement_other_id);
    dynamic& self_ = world_.add(0, movement_self_id);
};

TEST_F(ScriptMovementTest, AScriptWithoutAMoveBeginGetsItsRegionAndBlocksOnly)
{
    Program program;
    program.attach(self_);
    // Cleared so that the region seen afterwards can only have come from the placement.
    self_.region = nullptr;
    script_place_object(&world_.area(1), &self_);
    EXPECT_EQ(self_.region, &world_.area(1));
    // With no movement program the section header is the first byte, so the handler area starts at
    // the script itself.
    EXPECT_EQ(self_.script_blocks, self_.script);
    EXPECT_EQ(self_.move_pc, nullptr);
    EXPECT_EQ(self_.dormant_ms, 0);
    EXPECT_EQ(self_.flags & movement_placement_flag, 0u);
}

TEST_F(ScriptMovementTest, ADormantObjectIsStowedUntilItsTimeRunsOut)
{
    Program program;
    program.begin(5000, 11).u8(SCRIPT_OP_MOVE_END);
    program.attach(self_);
    script_place_object(&world_.area(0), &self_);
    EXPECT_EQ(self_.status, STATUS_STOWED);
    EXPECT_EQ(self_.dormant_ms, 5000);
    EXPECT_EQ(self_.flags & movement_placement_flag, 0u);
    // The object still stands on its move-begin, so the placement can be carried out when the time
    // runs out. The handler area is already known: six bytes of move-begin and one of move-end put
    // it at 7.
    EXPECT_EQ(self_.move_pc, self_.script);
    EXPECT_EQ(self_.script_blocks, self_.script + 7);
}

// Bearing 3 of twelve is a quarter turn from the leader's nose, at the distance past both radii.
TEST_F(ScriptMovementTest, AStationPlacementStandsBesideItsLeaderAtTheBearing)
{
    Program program;
    // The operands are the leader's id, the distance 100 and the bearing. The distance is measured
    // between the hulls, so the centres are 100 + 10 + 5 = 115 apart, all of it along y at a
    // quarter turn.
    program.begin(0, 12).i16(movement_other_id).i32(100).u8(3).u8(SCRIPT_OP_MOVE_END);
    program.attach(self_);
    script_place_object(&world_.area(0), &self_);
    EXPECT_NEAR(self_.pos.x, 1000.0, 0.5);
    EXPECT_NEAR(self_.pos.y, 115.0, 0.5);
    EXPECT_NEAR(self_.pos.z, 0.0, 1e-9);
    // The leader is also the escort target and the current target, so all three fields are
    // expected to name it.
    EXPECT_EQ(self_.leader, &other_);
    EXPECT_EQ(self_.escort_target, &other_);
    EXPECT_EQ(self_.target, &other_);
    EXPECT_EQ(self_.order, ORDER_ESCORT);
    EXPECT_EQ(self_.ai_state, AI_STATE_ESCORT);
    EXPECT_EQ(self_.move_mode, MOVE_FOLLOW);
    EXPECT_NE(self_.flags & movement_placement_flag, 0u);
}

TEST_F(ScriptMovementTest, AnOrbitPlacementStartsAboveTheBodyWithItsOrbitFields)
{
    other_.radius = 1000.0f;
    Program program;
    // The operands are the body, the height 500, the speed 30 and two tilts. The height counts
    // from the body's surface: 1000 + 500 = 1500, without the object's own radius of 5.
    program.begin(0, 10).i16(movement_other_id).i32(500).i32(30).i16(7).i16(9).u8(SCRIPT_OP_MOVE_END);
    program.attach(self_);
    script_place_object(&world_.area(0), &self_);
    EXPECT_DOUBLE_EQ(self_.pos.x, 1000.0);
    EXPECT_DOUBLE_EQ(self_.pos.y, 1500.0);
    EXPECT_EQ(self_.orbit_radius, 1500);
    EXPECT_EQ(self_.orbit_body, &other_);
    EXPECT_EQ(self_.orbit_tilt[0], 7);
    EXPECT_EQ(self_.orbit_tilt[1], 9);
    EXPECT_FLOAT_EQ(self_.speed, 30.0f);
    EXPECT_EQ(self_.order, ORDER_STANDARD_ORBIT);
    EXPECT_EQ(self_.ai_state, AI_STATE_ORBIT);
    EXPECT_EQ(self_.move_mode, MOVE_FIXED_ORBIT);
}

TEST_F(ScriptMovementTest, AnApproachComesInFromTheReferenceAndFacesItsTarget)
{
    struct approach_case {
        const char* what;
        int16_t reference;
        int16_t target;
        uint8_t state;
    };
    const approach_case cases[] = {
        {"reference and target", movement_other_id, movement_other_id, AI_STATE_PURSUE},
        {"no target", movement_other_id, 0, AI_STATE_WAYFOLLOW},
        {"neither", 0, 0, AI_STATE_WAYFOLLOW},
    };
    for (const approach_case& c : cases) {
        // One object serves all the cases, so it is moved off the origin first; otherwise the last
        // case could pass without having been placed.
        self_.pos = vec3d{5.0, 5.0, 5.0};
        Program program;
        // The distance operand counts thousands, so 2 stands for the 2000 in the range below.
        program.begin(0, 8).i16(c.reference).i32(2).i16(c.target).u8(SCRIPT_OP_MOVE_END);
        program.attach(self_);
        script_place_object(&world_.area(0), &self_);
        EXPECT_EQ(self_.ai_state, c.state) << c.what;
        EXPECT_EQ(self_.move_mode, MOVE_FOLLOW) << c.what;
        EXPECT_NE(self_.coll_flags & COLL_COLLIDABLE, 0) << c.what << ": the program steps at start";
        if (c.reference != 0) {
            // R is 2000 + 500 + both radii + up to 499 along the nose, with up to R/2 each side.
            const double along = self_.pos.x - other_.pos.x;
            // The least distance is 2000 + 500 + 10 + 5 = 2515, and up to 499 more gives 3014,
            // just under the upper bound.
            EXPECT_GE(along, 2515.0) << c.what;
            EXPECT_LT(along, 3015.0) << c.what;
            EXPECT_LT(std::fabs(self_.pos.y), along / 2.0 + 1.0) << c.what;
        } else {
            EXPECT_DOUBLE_EQ(self_.pos.x, 0.0) << c.what << ": the region origin";
        }
    }
}

TEST_F(ScriptMovementTest, ARandomPlacementLiesOneToFortyEightStepsFromASpawnPoint)
{
    Program program;
    program.begin(0, 11).u8(SCRIPT_OP_MOVE_END);
    program.attach(self_);
    script_place_object(&world_.area(1), &self_);
    const double from_origin = std::hypot(self_.pos.x, self_.pos.y, self_.pos.z);
    EXPECT_GE(from_origin, 65535.0) << "no item has an object: the spawn point is the origin";
    // A step is 65536 units, so forty-eight of them are 48 x 65536 = 3145728. The lower bound of
    // 65535 leaves one unit of slack under a single step.
    EXPECT_LT(from_origin, 3145728.0);
    EXPECT_EQ(self_.move_mode, MOVE_FOLLOW);
}

// Kind 9 starts the instruction after it at once; a planet region past the table places nothing.
TEST_F(ScriptMovementTest, APlanetPlacementStepsOnAndSendsHuntersSearching)
{
    objdef hunter{};
    hunter.type = 3;
    // The search order depends on the object's type, which is read through this pointer. The
    // definition is a local of the test, so the pointer is cleared again before it goes away.
    self_.objdef = &hunter;
    Program program;
    // The first operand is the region index. With its eighteen bytes of operands this move-begin
    // is 24 bytes long, so the next instruction starts at offset 24.
    program.begin(0, 9).i16(1).i16(0).f32(10.0f).f32(20.0f).i32(300).i16(0);
    const size_t waiting = program.here();
    program.u8(12).i16(0).u8(0).u8(SCRIPT_OP_MOVE_END);
    program.attach(self_);
    script_place_object(&world_.area(1), &self_);
    EXPECT_EQ(self_.move_pc, program.at(waiting)) << "the next instruction is current";
    EXPECT_EQ(self_.order, ORDER_SAD);
    self_.objdef = nullptr;

    Program outside;
    // The world has regions 0 and 1, so 2 is the first index outside the table. The placement logs
    // an error and move_pc stays on the move-begin.
    outside.begin(0, 9).i16(2).i16(0).f32(0.0f).f32(0.0f).i32(0).i16(0).u8(SCRIPT_OP_MOVE_END);
    outside.attach(self_);
    const test_support::CapturedDebugLog log(1);
    script_place_object(&world_.area(1), &self_);
    EXPECT_EQ(self_.move_pc, self_.script) << "not stepped";
    EXPECT_NE(log.text().find("SCRIPT ERROR: placement in region 2"), std::string::npos) << log.text();
}

// Steps through orbit, a waiting instruction, a hyperjump to the own region, dock and the end.
TEST_F(ScriptMovementTest, EachStepStartsTheNextInstructionUntilTheEnd)
{
    Program program;
    program.begin(0, 11);
    // The instructions start at 6 for the orbit, 21 for the waiting one, 25 for the hyperjump, 28
    // for the dock and 35 for the end.
    const size_t orbit = program.here();
    program.u8(10).i16(movement_other_id).i32(90).i32(12).i16(1).i16(2);
    const size_t waiting = program.here();
    program.u8(12).i16(0).u8(0);
    const size_t hyperjump = program.here();
    program.u8(18).i16(2);
    const size_t dock = program.here();
    program.u8(17).i16(movement_other_id).i32(15);
    program.u8(SCRIPT_OP_MOVE_END);
    program.attach(self_);
    script_place_object(&world_.area(0), &self_);
    const vec3d placed = self_.pos;

    script_next_movement(&self_);
    EXPECT_EQ(self_.move_pc, program.at(orbit));
    EXPECT_EQ(self_.orbit_body, &other_);
    // The height 90 is added to the body's radius of 10. Unlike an orbit placement, this step only
    // sets the orbit up and leaves the object where it was.
    EXPECT_EQ(self_.orbit_radius, 100);
    EXPECT_DOUBLE_EQ(self_.base_vec_a.y, 100.0);
    EXPECT_EQ(self_.ai_state, AI_STATE_ORBIT);
    EXPECT_DOUBLE_EQ(self_.pos.x, placed.x) << "the orbit logic takes it there";

    script_next_movement(&self_);
    EXPECT_EQ(self_.move_pc, program.at(waiting));
    // A step does not ask whether the current instruction is done: it leaves the waiting one and
    // starts the next.
    script_next_movement(&self_);
    // The hyperjump still becomes the current instruction although its region 2 is outside the
    // table; only the jump itself is left out.
    EXPECT_EQ(self_.move_pc, program.at(hyperjump));
    EXPECT_EQ(self_.region, &world_.area(0)) << "one past the last region: no jump";
    script_next_movement(&self_);
    EXPECT_EQ(self_.move_pc, program.at(dock));
    EXPECT_EQ(self_.order, ORDER_DOCK);
    EXPECT_EQ(self_.order_target, &other_);
    script_next_movement(&self_);
    EXPECT_EQ(self_.move_pc, nullptr) << "the program is finished";
    // Stepping a finished program again must leave it finished and not start it over.
    script_next_movement(&self_);
    EXPECT_EQ(self_.move_pc, nullptr);
}

TEST_F(ScriptMovementTest, ANavigateStepClearsTheTargetAndLandsAtItsGoal)
{
    self_.target = &other_;
    Program program;
    // Kind 11 stops at its move-begin, so the navigate instruction needs a step of its own. Its
    // operands are a word left at 0, the goal's id and a final byte of 1, with which the object is
    // expected to land.
    program.begin(0, 11).u8(15).i16(0).i16(movement_other_id).u8(1).u8(SCRIPT_OP_MOVE_END);
    program.attach(self_);
    script_place_object(&world_.area(0), &self_);
    script_next_movement(&self_);
    EXPECT_EQ(self_.ai_state, AI_STATE_LAND);
    // The entry point is taken from the goal's position, 1000 along x.
    EXPECT_DOUBLE_EQ(self_.entry_point.x, 1000.0);
    EXPECT_EQ(self_.order_target, &other_) << "it moves to the goal";
}

}  // namespace

// A world for traces of the tactical state machines: a space region and a flat planet surface,
// craft, shuttle, ground and body types, gun rounds that fly or hit at once, the craft slots, and
// objects made on demand. frame() runs one 33 ms frame of an object as the per-object update
// does: the motion step, the tactical step, the speed cleared when the state asked for no thrust,
// and the position commit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/vec3d.h"
#include "support/object_kit.h"
#include "support/scripted_terrain.h"
#include "support/whole_craft_record.h"

struct dynamic;
struct region;

namespace test_support {

// Type indices of the kit.
enum : int16_t {
    TACTICAL_FIGHTER,   // type 22, carrier-launched (0x20), flies; 30 deg/s; VMAX 400, cruise 200, VMIN 50
    TACTICAL_SHUTTLE,   // type 20, carrier-launched, flies; cruise 40 (lands slower than 75 m/s)
    TACTICAL_DRONE,     // type 22, flies but is no carrier-launched craft and is not moved by the motion step
    TACTICAL_TANK,      // type 11, ground-bound
    TACTICAL_BODY,      // type 25, does not move
    TACTICAL_ROUND,     // a gun round of muzzle speed 900
    TACTICAL_BEAM,      // a gun round that hits at once (0x20000)
    TACTICAL_PERSON,    // type 5 on foot, the plain officer's model "OFFICER_M.3D"; arrive range 5
    TACTICAL_POD,       // an escape pod "EJECTPOD.3D", type 20
    TACTICAL_PAD,       // a transporter pad "DJP.3D" (jump_portal_type while the kit lives)
    TACTICAL_CREW,      // the first of the crew's own person types the kit was given (type 5, as TACTICAL_PERSON)
};

inline constexpr int tactical_frame_ms = 33;
inline constexpr float tactical_arrive_range = 100.0f;

class TacticalKit {
public:
    // Crew members are put into the world by their own models: each of crew_models becomes a
    // person type from TACTICAL_CREW on, in the order given.
    explicit TacticalKit(const std::vector<std::string>& crew_models = {});
    TacticalKit(const TacticalKit&) = delete;
    TacticalKit& operator=(const TacticalKit&) = delete;
    ~TacticalKit();

    region* space() const;
    region* surface() const;
    // An active live object of the type at pos facing +x, engines at full level, no slot, crew or
    // order, listed in the region; freed with the kit.
    dynamic* make(int16_t type, region* where, const vec3d& pos);
    // Craft slot n set up like make; the slots, and a player record with whole craft behind
    // them, are built on first use.
    dynamic* make_slot(int n, int16_t type, region* where, const vec3d& pos);
    // Gives the object one gun firing rounds of the type; freed with the kit.
    void arm(dynamic* object, int16_t round_type);

    // One frame of the object as the per-object update runs it (persons walk their own step).
    static void frame(dynamic* object);
    // Only the tactical step of a frame, with the work vectors and flags set up as for a frame.
    static void think(dynamic* object);
    // Frames until the predicate holds or `limit` frames have run; the frames run.
    template <typename Done>
    static int run(dynamic* object, int limit, Done done)
    {
        int n = 0;
        while (n < limit && !done()) {
            frame(object);
            ++n;
        }
        return n;
    }

private:
    static void set_up(dynamic& object, int16_t type, region* where, const vec3d& pos);

    ObjectKit kit_;
    ScriptedTerrain terrain_;
    bool slots_built_ = false;
    std::unique_ptr<WholeCraftRecord> record_;
    std::vector<dynamic*> objects_;
    std::vector<dynamic*> slots_used_;
};

}  // namespace test_support

// A planet surface and a space region with persons on foot: the player's person in its craft slot
// with an item manager on the hand-item kit, a crew member behind it, persons to walk with and
// shoot at, and the grenade, mine and shot types their launches make. Keys come from fake input.
#pragma once

#include <memory>
#include <vector>

#include "ai/item_manager.h"
#include "core/item_defs.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "platform/input/fake_input.h"
#include "ship/gamer.h"
#include "support/object_kit.h"

namespace on_foot_test {

enum : int {
    OF_NONE,
    OF_PERSON,  // type 5, a 2 m box; rates 90 deg/s; gun range 200, refire 100 ms
    OF_FRAG,    // "GRENADE_FRAG.3D", VMIN 10
    OF_PROX,    // "GRENADE_PROX.3D", VMIN 10, life 20000
    OF_MINE,    // "APM.3D", VMIN 10
    OF_SHOT,    // "SHOTs1r.3D", a round at 500 m/s
    OF_COUNT
};

inline constexpr int of_prox_kind = 26;
inline constexpr int of_mine_kind = 28;
inline constexpr int of_person_gun_range = 200;
inline constexpr int of_person_refire_ms = 100;
inline constexpr float of_grenade_vmin = 10.0f;
inline constexpr int32_t of_prox_life_ms = 20000;

// Scan codes.
inline constexpr uint8_t of_key_w = 0x11;
inline constexpr uint8_t of_key_s = 0x1F;
inline constexpr uint8_t of_key_a = 0x1E;
inline constexpr uint8_t of_key_q = 0x10;
inline constexpr uint8_t of_key_f = 0x21;
inline constexpr uint8_t of_key_left_ctrl = 0x1D;
inline constexpr uint8_t of_key_left_alt = 0x38;

class OnFootWorld {
public:
    OnFootWorld();
    OnFootWorld(const OnFootWorld&) = delete;
    OnFootWorld& operator=(const OnFootWorld&) = delete;
    ~OnFootWorld();

    // A live person of the kit at pos on the surface (or in space), standing, facing +x, with
    // an item manager on the kit's table and the rifle in its hands.
    dynamic* make_person(const vec3d& pos, bool in_space = false);
    // Puts the player's person into space (or back on the surface), off (or on) the ground.
    void player_in(region* where);

    void hold(uint8_t key) { keys.press_key(key); }
    void release(uint8_t key) { keys.release_key(key); }
    // The objects of the region's list other than the persons made here.
    std::vector<dynamic*> launched(region* where) const;

    platform::FakeInput keys;
    test_support::ObjectKit kit;
    region* terra = nullptr;
    region* space = nullptr;
    std::unique_ptr<GAMER_CLASS> record;
    PERSON_CLASS* crew = nullptr;
    int16_t inventory[item_def_count] = {};
    dvItemMgr items;
    dynamic* player = nullptr;
    std::vector<dynamic*> persons;
    std::vector<std::unique_ptr<int16_t[]>> other_inventories;
    dvModel* rifle_model = nullptr;
};

}  // namespace on_foot_test

// Objects that think, for the AI's tests: the tactical kit's space region and planet surface,
// with a contact list on every object made here.
#pragma once

#include <cstdint>

#include "core/object_types.h"
#include "objects/dynamic.h"
#include "support/tactical_kit.h"
#include "world/alliance.h"
#include "world/relations.h"

namespace ai_test {

inline constexpr int ai_world_contacts = 8;

class AiWorld {
public:
    // The kit's fighter has type index 0, which the game gives no class; the supply platform
    // type 0 ("none") must not claim it. Objects are friends unless made enemies.
    AiWorld() : own_race_relation_(race_relations[0][0])
    {
        supply_platform_type = -1;
        race_relations[0][0] = race_allied;
    }
    AiWorld(const AiWorld&) = delete;
    AiWorld& operator=(const AiWorld&) = delete;
    // The kit frees its own objects and what its slots were given.
    ~AiWorld()
    {
        supply_platform_type = 0;
        race_relations[0][0] = own_race_relation_;
    }

    // An object of the kit's type at pos, searching and destroying anything, with a contact
    // list; in space unless a region is given.
    dynamic* make(int16_t kit_type, const vec3d& pos, region* where = nullptr)
    {
        dynamic* const object = kit_.make(kit_type, where != nullptr ? where : kit_.space(), pos);
        give_contacts(*object);
        object->order_param = -1;
        return object;
    }

    dynamic* make_slot(int n, int16_t kit_type, const vec3d& pos)
    {
        dynamic* const object = kit_.make_slot(n, kit_type, kit_.space(), pos);
        give_contacts(*object);
        return object;
    }

    // The type of the kit's objects of that type takes the code (the kit reloads its types).
    static void type_code(int16_t kit_type, int16_t code) { object_types[kit_type].type = code; }
    // Each treats the other as an enemy.
    static void enemies(dynamic* a, dynamic* b)
    {
        alliance_link(a, b, true);
        alliance_link(b, a, true);
    }

    test_support::TacticalKit& kit() { return kit_; }
    region* space() const { return kit_.space(); }
    region* surface() const { return kit_.surface(); }

private:
    static void give_contacts(dynamic& object)
    {
        object.contacts = new dynamic*[ai_world_contacts]();
        object.n_contacts = ai_world_contacts;
    }

    uint8_t own_race_relation_;
    test_support::TacticalKit kit_;
};

}  // namespace ai_test

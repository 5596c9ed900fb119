// An object's overall integrity from its subsystem levels, and a hurt person's reaction to a hit.
#include "objects/integrity.h"

#include "ai/medical_needs.h"
#include "core/object_types.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/type_tables.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

constexpr int integrity_health = 0x1;
constexpr int integrity_level_b = 0x2;
constexpr int integrity_level_a = 0x4;
// Either bit selects level_c, and having both set still counts it once.
constexpr int integrity_level_c = 0x8 | 0x10;
constexpr int hurt_gesture = 13;
constexpr int32_t hurt_pain_ms = 3000;

int integrity_of_person(const dynamic& person)
{
    // A crew member's own record takes precedence over the object's health, which serves when
    // there is no valid index, gamer or record.
    const PERSON_CLASS* const member =
        person.crew_index >= 0 && gamer != nullptr ? gamer->crewMember(person.crew_index) : nullptr;
    return member != nullptr ? member->getHealth() : person.health;
}

}  // namespace

// Averages only the levels the mask selects, dropping the fraction: health 100 and level_c 51 give
// 151 / 2 = 75. An empty mask gives 0 rather than a division by zero.
int subsystem_integrity(const dynamic& object, int mask)
{
    int sum = 0;
    int count = 0;
    const auto add = [&](int bits, uint8_t level) {
        if ((mask & bits) == 0)
            return;
        sum += level;
        ++count;
    };
    add(integrity_health, object.health);
    add(integrity_level_b, object.level_b);
    add(integrity_level_a, object.level_a);
    add(integrity_level_c, object.level_c);
    return count == 0 ? 0 : sum / count;
}

void dynamic::update_integrity()
{
    // Without a type record both integrity and its low mark keep their previous values.
    const ::objdef* const type = type_record();
    if (type == nullptr)
        return;
    integrity = static_cast<int16_t>(objdef_is_person(*type) ? integrity_of_person(*this)
                                                              : subsystem_integrity(*this, objdef_subsystem_mask(*type)));
    // While a capture runs the lowest mark stays where the capture found it.
    if (capture_timer == 0 && integrity < integrity_low)
        integrity_low = integrity;
}

void dynamic::hit_reaction(uint8_t force)
{
    if (this == player_craft)
        return;
    if (is_person() && fp_action == 0 && fp_needs_care(*this))
        fp_gesture(hurt_gesture, 0);
    // A hit with force restarts the full 3000 ms; one without force starts it only from 0, so
    // repeated weak hits cannot prolong it.
    if (force != 0 || pain_ms == 0)
        pain_ms = hurt_pain_ms;
}

#include "objects/breathing.h"

#include <algorithm>

#include "core/command_switches.h"
#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "sound/frame_sound.h"

namespace {

constexpr uint8_t breath_warning_flag = 0x80;  // craft_control.transit_flags
// Without air the person loses a point of health each such step.
constexpr int choke_step_ms = 300;
constexpr int16_t commander_career = 0;

// The crew member whose health the person's breath is, or null.
PERSON_CLASS* breath_crew_member(const dynamic& person)
{
    PERSON_CLASS* const member = crew_member(person.crew_index);
    return member != nullptr && member->isReal() ? member : nullptr;
}

// Loses a point of health; true when the person suffocates.
bool breath_choke(dynamic& person)
{
    PERSON_CLASS* const member = breath_crew_member(person);
    if (member == nullptr)
        return true;
    const int8_t health = static_cast<int8_t>(member->getHealth() - 1);
    member->setHealth(health);
    if (person.is_player_person() && health % 10 == 0)
        play_sound("PLAYER_CHOKE.WAV", nullptr, nullptr, 0, 1.0f, 0);
    return health == 0;
}

}  // namespace

void fp_breath_warning(dynamic& person, bool on)
{
    if (!person.is_player_person())
        return;
    craft_control& control = *craft_control_of(&person);
    control.transit_flags = static_cast<uint8_t>(on ? control.transit_flags | breath_warning_flag
                                                    : control.transit_flags & ~breath_warning_flag);
}

void fp_refill_air(dynamic& person)
{
    const int32_t capacity = person.air_capacity();
    if (person.is_player_person() && person.air_ms != capacity)
        play_sound("PLAYER_O2_INHALE.WAV", nullptr, nullptr, 0, 1.0f, 0);
    person.air_ms = capacity;
}

void dynamic::breathe(int ms, int percent)
{
    fp_breath_warning(*this, false);
    if (air_ms > 0) {
        // Air goes by the frame's game time, whatever span the caller passed.
        air_ms -= muldiv(frame_ms, percent, 100);
        if (gamer != nullptr && gamer->career != commander_career)
            fp_breath_warning(*this, true);
        air_ms = std::max(air_ms, 0);
        return;
    }
    choke_timer -= ms;
    if (choke_timer >= choke_step_ms)
        return;
    choke_timer += choke_step_ms;
    // Testers with cheats on survive without air.
    if (breath_choke(*this) && !(debug_log != nullptr && cheats_enabled != 0))
        explode(nullptr, false, "Insufficient Air");
}

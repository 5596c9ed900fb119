/*
 * Runs timed station services on one clock, person.fp_busy, where 0 means idle. A start sets the
 * clock to 1 and a refusal puts it back to 0; after that each tick adds its ms and acts on what
 * the clock has passed. Treatment and armour work walk a table of steps, while the ammunition
 * service fills one weapon mode per wait. The kind in progress and the current label sit in two
 * globals, so the code can serve one person at a time. Finishing sends a message and returns the
 * clock to 0.
 */
#include "ai/station_service.h"

#include <cstdint>
#include <iterator>

#include "ai/item_manager.h"
#include "ai/person_setup.h"
#include "core/fp_gear.h"
#include "core/text_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "sound/frame_sound.h"

// Points at string literals from the step tables, so the text stays valid after the service has
// ended.
const char* fp_service_label = nullptr;
int fp_service_kind = 0;

namespace {

constexpr int service_medical = 0;
constexpr int service_ammunition = 1;
constexpr int service_armour = 2;
// Clock value the refill waits for before each weapon mode it fills.
constexpr int service_refill_wait = 1000;
// Inclusive: the scans cover kinds 0 to 29.
constexpr int service_last_scanned_kind = 29;
// From this kind up, a weapon counts as carried without a look at the cargo.
constexpr int service_first_thrown = 24;
// Bits of service_step.flags. The medical table writes them as plain numbers, so an 8 there means
// service_lower_ailment.
constexpr uint32_t service_raise_health = 1;
constexpr uint32_t service_cure_radiation = 2;
constexpr uint32_t service_cure_infection = 4;
constexpr uint32_t service_lower_ailment = 8;

// One row of a service's script. A row holds no start time: it begins at the sum of the durations
// before it, so changing one duration shifts every later row.
struct service_step {
    // In units of the service clock. Zero marks the closing row that ends the service, so no
    // ordinary row may use it.
    int32_t duration;
    const char* sound;
    // Null leaves the previous label standing.
    const char* label;
    uint32_t flags;
    // The level to reach, not an amount to add; read only when the row has the raise bit.
    int32_t health;
    // The highest ailment left after the row; read only when the row has the lowering bit.
    int32_t ailment;
};

// Health targets climb to 100 and ailment limits fall to 0, because service_treat moves a value
// only towards the better side. A row that stepped back would change nothing.
constexpr service_step medical_steps[] = {
    {500, nullptr, " CHECKING RADIATION ", 0, 0, 100},
    {1000, "WEAPON_ZOOM_IN.WAV", " CHECKING RADIATION ", 0, 0, 100},
    {500, nullptr, " DERADIATING ", 2, 0, 100},
    {500, "BEEP03.WAV", nullptr, 2, 0, 100},
    {500, "GRENADE_PIN.WAV", nullptr, 2, 0, 100},
    {500, "BEEP02.WAV", nullptr, 2, 0, 100},
    {500, nullptr, " CHECKING INFECTION ", 0, 0, 100},
    {1500, "WEAPON_ZOOM_OUT.WAV", nullptr, 0, 0, 100},
    {600, nullptr, " INNOCULATING ", 4, 0, 100},
    {1000, "MEDKIT_MID.WAV", nullptr, 4, 0, 100},
    {500, nullptr, " ANALYZING INJURIES ", 0, 0, 100},
    {2500, "COMPUTER1.WAV", nullptr, 0, 0, 100},
    {500, nullptr, " PERFORMING SURGERY ", 1, 0, 100},
    {100, "KNIFEMISS.WAV", nullptr, 1, 10, 100},
    {200, "KNIFEMISS.WAV", nullptr, 1, 20, 100},
    {200, "KNIFEMISS.WAV", nullptr, 1, 30, 100},
    {500, "KNIFEHITBODY.WAV", nullptr, 1, 35, 100},
    {1000, "PLAYER_PAIN2.WAV", nullptr, 1, 40, 100},
    {1000, "PLAYER_TIRED.WAV", nullptr, 1, 45, 100},
    {500, "KNIFEHITBODY.WAV", nullptr, 1, 50, 100},
    {500, "PLAYER_PAIN3.WAV", nullptr, 1, 55, 100},
    {1000, "PLAYER_TIRED.WAV", nullptr, 1, 60, 100},
    {500, "KNIFEHITBODY.WAV", nullptr, 1, 65, 100},
    {500, "PLAYER_DEATH2.WAV", nullptr, 1, 70, 100},
    {1000, "PLAYER_TIRED.WAV", nullptr, 1, 75, 100},
    {500, "KNIFEHITWALL.WAV", nullptr, 1, 80, 100},
    {1000, "PLAYER_PAIN3.WAV", nullptr, 1, 85, 100},
    {500, "PLAYER_TIRED.WAV", " ANALYZING INJURIES ", 1, 85, 100},
    {500, "COMPUTER1.WAV", nullptr, 1, 85, 100},
    {1000, "PLAYER_TIRED.WAV", nullptr, 1, 85, 100},
    {1000, "PLAYER_TIRED.WAV", nullptr, 1, 85, 100},
    {1000, "PLAYER_TIRED.WAV", " PERFORMING FURTHER SURGICAL PROCEDURES ", 1, 85, 100},
    {500, "KNIFEHITBODY.WAV", nullptr, 1, 95, 100},
    {1000, "PLAYER_DEATH3.WAV", nullptr, 1, 99, 100},
    {500, nullptr, " CHECKING FATIGUE ", 1, 100, 100},
    {2500, "COMPUTER1.WAV", nullptr, 0, 0, 100},
    {500, nullptr, " ADMINISTERING FF BOOSTERS ", 8, 0, 100},
    {500, "WCHARGE_START.WAV", nullptr, 8, 0, 90},
    {100, "WCHARGE_MID.WAV", nullptr, 8, 0, 80},
    {100, "WCHARGE_MID.WAV", nullptr, 8, 0, 70},
    {100, "WCHARGE_MID.WAV", nullptr, 8, 0, 60},
    {100, "WCHARGE_MID.WAV", nullptr, 8, 0, 50},
    {100, "WCHARGE_MID.WAV", nullptr, 8, 0, 40},
    {100, "WCHARGE_MID.WAV", nullptr, 8, 0, 30},
    {100, "WCHARGE_MID.WAV", nullptr, 8, 0, 20},
    {100, "WCHARGE_MID.WAV", nullptr, 8, 0, 10},
    {1000, "WCHARGE_END.WAV", nullptr, 8, 0, 0},
    {1000, "BEEP01.WAV", " TREATMENT COMPLETED ", 0, 0, 0},
    {1000, nullptr, "", 0, 0, 0},
    {0, nullptr, nullptr, 0, 0, 0},
};

// Flags and targets are all 0, since only the medical kind treats the crew member. The durations
// add up to 10600, the clock value at which the armour service ends.
constexpr service_step armour_steps[] = {
    {500, nullptr, " REMOVING ARMOR ", 0, 0, 0},
    {500, nullptr, " REMOVING ARMOR ", 0, 0, 0},
    {1000, "ITEM_THROW.WAV", nullptr, 0, 0, 0},
    {500, nullptr, " PERFORMING REPAIRS ", 0, 0, 0},
    {200, "SHOT_HITWALL01.WAV", nullptr, 0, 0, 0},
    {300, "SHOT_HITWALL10.WAV", nullptr, 0, 0, 0},
    {300, "SHOT_HITWALL04.WAV", nullptr, 0, 0, 0},
    {200, "SHOT_HITWALL02.WAV", nullptr, 0, 0, 0},
    {200, "SHOT_HITWALL13.WAV", nullptr, 0, 0, 0},
    {200, "HIT_NO_SHIELD2.WAV", nullptr, 0, 0, 0},
    {300, "SHOT_HITWALL09.WAV", nullptr, 0, 0, 0},
    {300, "SHOT_HITWALL11.WAV", nullptr, 0, 0, 0},
    {300, "USE_STATION.WAV", nullptr, 0, 0, 0},
    {200, "SHOT_HITWALL12.WAV", nullptr, 0, 0, 0},
    {300, "SHOT_HITWALL11.WAV", nullptr, 0, 0, 0},
    {400, "SHOT_HITWALL10.WAV", nullptr, 0, 0, 0},
    {300, "SHIELD_ON.WAV", nullptr, 0, 0, 0},
    {300, "SHOT_HITWALL13.WAV", nullptr, 0, 0, 0},
    {200, "GRENADE_PIN.WAV", nullptr, 0, 0, 0},
    {200, "SHOT_HITWALL01.WAV", nullptr, 0, 0, 0},
    {300, "SHOT_HITWALL12.WAV", nullptr, 0, 0, 0},
    {300, "GRENADE_PIN.WAV", nullptr, 0, 0, 0},
    {300, "SHOT_HITWALL04.WAV", nullptr, 0, 0, 0},
    {300, "SHOT_HITWALL01.WAV", nullptr, 0, 0, 0},
    {200, nullptr, " REPLACING ARMOR ", 0, 0, 0},
    {500, "WCHARGE_END.WAV", nullptr, 0, 0, 0},
    {1000, "BEEP01.WAV", " ARMOR MAINTENANCE COMPLETED ", 0, 0, 0},
    {1000, nullptr, "", 0, 0, 0},
    {0, nullptr, nullptr, 0, 0, 0},
};

void service_message(const char* key)
{
    comm_message(0, text_lookup(key), "BEEP01.WAV", 500, 15, 4);
}

// Null for a person with a negative crew index; callers must test for it.
PERSON_CLASS* service_crew(const dynamic& person)
{
    return person.crew_index >= 0 ? crew_member(person.crew_index) : nullptr;
}

void service_refuse(dynamic& person, const char* key)
{
    service_message(key);
    // Undoes the 1 that the start has just written, so that no tick takes the service for a
    // running one.
    person.fp_busy = 0;
}

bool service_carries(const dynamic& person, int kind)
{
    const WeaponDef* const def = item_mgr_weapon(kind);
    return kind >= service_first_thrown ||
           (def != nullptr && def->weapon_item >= 0 && person.cargo_count(def->weapon_item) != 0);
}

// Whether the refill looks at the mode: kind 1's second mode is never refilled.
bool service_refilled(const dynamic& person, int kind, int mode)
{
    return !(kind == 1 && mode == 1) && service_carries(person, kind);
}

// Some mode the refill would fill is short of shots. The start test uses the refill's own scan,
// so a service is never begun for a mode the refill then passes over.
bool service_any_short(const dynamic& person)
{
    // Needs a person with items: the caller tests person.items before calling.
    for (int kind = 0; kind <= service_last_scanned_kind; ++kind) {
        const WeaponDef* const def = item_mgr_weapon(kind);
        for (int mode = 0; def != nullptr && mode < def->mode_count && mode < weapon_mode_max; ++mode)
            if (service_refilled(person, kind, mode) && fp_shots_missing(*person.items, kind, mode) > 0)
                return true;
    }
    return false;
}

bool service_needs_care(const dynamic& person)
{
    const PERSON_CLASS* const crew = service_crew(person);
    // With no crew member there is no condition to measure, so the service is allowed to run its
    // full length; service_treat then changes nothing.
    if (crew == nullptr)
        return true;
    return (crew->getFlags() & (PERSON_INFECTED | PERSON_RADIATED)) != 0 || crew->getHealth() != 100 ||
           crew->getAilment() != 0;
}

void service_show(dynamic& person, const service_step& step)
{
    // Label, sound and blanking are for the player alone. Treatment is applied separately, before
    // this call.
    if (!person.is_player_person() && &person != player_craft)
        return;
    // Blanking is lifted at each shown step and put back below for rows that raise health, so the
    // first row without that bit gives the view back.
    craft_control* const control = craft_control_of(&person);
    if (control != nullptr)
        control->view_blanked = 0;
    if (step.label != nullptr)
        fp_service_label = step.label;
    if (step.sound != nullptr)
        play_sound(step.sound, nullptr, &person, 0.0f, 1.0f, 0.0f);
    if (control != nullptr && (step.flags & service_raise_health) != 0)
        control->view_blanked = 1;
}

// Treatment steps change the crew member; a person without one keeps everything as it is.
void service_treat(dynamic& person, const service_step& step)
{
    PERSON_CLASS* const crew = service_crew(person);
    if (crew == nullptr)
        return;
    if ((step.flags & service_cure_radiation) != 0 && (crew->getFlags() & PERSON_RADIATED) != 0)
        crew->clearFlags(PERSON_RADIATED);
    if ((step.flags & service_cure_infection) != 0 && (crew->getFlags() & PERSON_INFECTED) != 0)
        crew->clearFlags(PERSON_INFECTED);
    // Health never drops here. Someone at 50 passes the rows for 10 to 50 unchanged, and the row
    // for 55 is the first to raise it.
    if ((step.flags & service_raise_health) != 0 && crew->getHealth() != 100 && crew->getHealth() < step.health) {
        // Targets must fit a signed byte; the table goes no higher than 100.
        crew->setHealth(static_cast<int8_t>(step.health));
        // The person's integrity is taken from the slot's systems, or is 100 without a slot, and
        // both integrity fields get the same value.
        const int integrity = person.slot >= 0 ? craft_slots[person.slot].systems_health() : 100;
        person.integrity = integrity;
        person.integrity_low = integrity;
        person.set_disabled(false);
    }
    // An ailment of 35 is untouched by the limits 90 to 40 and first falls at the row for 30.
    if ((step.flags & service_lower_ailment) != 0 && crew->getAilment() > step.ailment)
        crew->setAilment(static_cast<int8_t>(step.ailment));
}

void service_end(dynamic& person)
{
    if (fp_service_kind == service_armour) {
        // The tick has already set the hull to 0, so the full limit has to be written here, after
        // that.
        person.hull = person_armor_limit(person.items != nullptr ? person.items->inventory() : nullptr);
        service_message("SYS_MAX_ARMOR_GIVEN");
    } else {
        service_message("SYS_MAX_HEALTH_GIVEN");
    }
    person.fp_busy = 0;
}

// Enters the row whose start lies at or after old_clock and before the present clock. A tick from
// 490 to 510 enters the row starting at 500; the next tick begins at 510 and passes it by, so no
// row acts twice. One call enters at most one row.
template <size_t N>
void service_scan(dynamic& person, const service_step (&steps)[N], int old_clock)
{
    const int now = person.fp_busy;
    int start = 0;
    for (const service_step& step : steps) {
        // Reached once the clock equals or exceeds the sum of all durations.
        if (step.duration == 0) {
            service_end(person);
            return;
        }
        if (old_clock <= start && now > start) {
            if (fp_service_kind == service_medical)
                service_treat(person, step);
            service_show(person, step);
            return;
        }
        start += step.duration;
        // The following rows begin later still, so none of them can be due.
        if (start > now)
            return;
    }
}

// Finds the first short mode by scanning afresh after each wait, so no position has to be kept
// between ticks. Needs person.items to be set.
void service_refill(dynamic& person)
{
    if (person.fp_busy < service_refill_wait)
        return;
    for (int kind = 0; kind <= service_last_scanned_kind; ++kind) {
        const WeaponDef* const def = item_mgr_weapon(kind);
        for (int mode = 0; def != nullptr && mode < def->mode_count && mode < weapon_mode_max; ++mode) {
            const int missing = service_refilled(person, kind, mode) ? fp_shots_missing(*person.items, kind, mode) : 0;
            if (missing == 0)
                continue;
            if (person.is_player_person() && def->sounds[1][0] != '\0') {
                char sound[gear_text_size + 8] = {};
                item_sound_name(def->sounds[1], 0, sound, sizeof sound);
                play_sound(sound, nullptr, &person, 0.0f, 1.0f, 0.0f);
            }
            person.items->addShots(kind, mode, missing);
            // A full mode ends this round and restarts the wait at 1. A mode still short after the
            // shots were added does not hold up the scan, which moves on to the next one.
            if (fp_shots_missing(*person.items, kind, mode) == 0) {
                person.fp_busy = 1;
                return;
            }
        }
    }
    // Reached when the scan has filled no mode in this round, so the message comes one wait after
    // the last filled mode.
    service_message("SYS_MAX_AMMO_GIVEN");
    person.fp_busy = 0;
}

}  // namespace

void fp_station_service_start(dynamic& person, int kind)
{
    // A running service must not be replaced: the kind is global, and changing it would apply
    // another script to the same clock.
    if (person.fp_busy != 0)
        return;
    fp_service_kind = kind;
    // Must come before the tests below, since a refusal clears it again.
    person.fp_busy = 1;
    if (kind == service_medical && !service_needs_care(person))
        service_refuse(person, "SYS_HAVE_MAX_HEALTH");
    else if (kind == service_ammunition &&
             (person.items == nullptr || !service_any_short(person)))
        service_refuse(person, "SYS_HAVE_MAX_AMMO");
    else if (kind == service_armour &&
             person.hull == person_armor_limit(person.items != nullptr ? person.items->inventory() : nullptr))
        service_refuse(person, "SYS_HAVE_MAX_ARMOR");
}

void fp_station_service(dynamic& person, int ms)
{
    // Kept from before the addition, because service_scan needs both ends of the tick.
    const int old_clock = person.fp_busy;
    person.fp_busy += ms;
    if (fp_service_kind == service_medical) {
        service_scan(person, medical_steps, old_clock);
    } else if (fp_service_kind == service_armour) {
        // Armour is off during maintenance: the hull is held at 0 on every tick until service_end
        // restores it.
        person.hull = 0;
        service_scan(person, armour_steps, old_clock);
    } else if (person.items != nullptr) {
        service_refill(person);
    }
}

/*
 * Heals, feeds and repairs the armour of persons on foot, using up items from the inventory of
 * whoever gives the care. The fp_use_medkit and fp_use_toolkit commands choose a patient, ask
 * fp_needs_healing, fp_hungry or fp_armor_low whether care is due, then call the function that
 * gives it. Packs and repair units last several uses, so counters on the giving person track the
 * open one, which stays in the inventory until its last use. A patient with a crew index is healed
 * through the crew record, one without through the object's own health.
 */
#include "ai/field_care.h"

#include <algorithm>
#include <cstdint>

#include "ai/fp_services.h"
#include "ai/item_manager.h"
#include "ai/person_setup.h"
#include "core/item_defs.h"
#include "core/vec3d.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "sound/frame_sound.h"

namespace {

constexpr const char* care_pack_code = "ITM_MEDPAK";
constexpr const char* care_ration_code = "ITM_NUTRIPAK";
constexpr const char* care_unit_code = "ITM_ARMOR_REPAIR_UNIT";
constexpr int care_health_full = 100;
// The player's person gains less from each use than others do: from health 50, one use takes him
// to 60 and another person to 84.
constexpr int care_player_gain = 10;
constexpr int care_other_gain = 34;
constexpr int care_ailment_cure = 15;
constexpr int care_pack_uses = 2;
constexpr int care_unit_uses = 4;
constexpr double care_reach = 5.0;
// The limits the player's commands heal below and above.
constexpr int care_command_health = 60;
constexpr int care_command_ailment = 80;

int care_item_count(const dynamic& person, const char* code)
{
    const int16_t* const stock = person.items != nullptr ? person.items->inventory() : nullptr;
    const int id = item_id_by_code(code);
    // An id outside the item table, id 0 or a person without items counts as none in stock, so
    // callers need no check of their own.
    return stock != nullptr && id > 0 && id < item_def_count ? stock[id] : 0;
}

void care_take_item(dynamic& person, const char* code)
{
    int16_t* const stock = person.items != nullptr ? person.items->inventory() : nullptr;
    const int id = item_id_by_code(code);
    // The test for a positive stock keeps the count from dropping below zero.
    if (stock != nullptr && id > 0 && id < item_def_count && stock[id] > 0)
        --stock[id];
}

PERSON_CLASS* care_crew(const dynamic& person)
{
    return person.crew_index >= 0 ? crew_member(person.crew_index) : nullptr;
}

int care_gain(const dynamic& patient)
{
    return patient.is_player_person() ? care_player_gain : care_other_gain;
}

bool care_pack_at_hand(const dynamic& person)
{
    // A pack already used once still has its second use left, so it counts whatever the inventory
    // says.
    return person.medkit_half == 1 || care_item_count(person, care_pack_code) > 0;
}

bool care_unit_at_hand(const dynamic& person)
{
    return person.fp_byte_i != 0 || care_item_count(person, care_unit_code) > 0;
}

int care_armor_limit(const dynamic& person)
{
    return person_armor_limit(person.items != nullptr ? person.items->inventory() : nullptr);
}

bool care_sick(const PERSON_CLASS& crew)
{
    return (crew.getFlags() & (PERSON_INFECTED | PERSON_RADIATED)) != 0;
}

bool care_fully_well(const PERSON_CLASS& crew)
{
    return !care_sick(crew) && crew.getHealth() == care_health_full && crew.getAilment() == 0;
}

// A pack is spent on its second use; the HUD counts the uses of the open one.
void care_use_pack(dynamic& source)
{
    // With one pack in stock, the first use sets medkit_half to 1 and leaves the stock alone; the
    // second reaches 2, resets it to 0 and takes the pack.
    if (++source.medkit_half >= care_pack_uses) {
        source.medkit_half = 0;
        care_take_item(source, care_pack_code);
    }
    source.fp_medkits_used = source.medkit_half;
}

void care_cure(dynamic& patient, PERSON_CLASS* crew)
{
    const int gain = care_gain(patient);
    if (crew != nullptr) {
        crew->clearFlags(PERSON_INFECTED | PERSON_RADIATED);
        // Health and ailment are clamped before the narrowing casts: health 95 plus 10 gives 100,
        // and ailment 10 less 15 gives 0.
        crew->setHealth(static_cast<int8_t>(std::min(care_health_full, crew->getHealth() + gain)));
        crew->setAilment(static_cast<int8_t>(std::max(0, crew->getAilment() - care_ailment_cure)));
        return;
    }
    patient.health = static_cast<uint8_t>(std::min(care_health_full, patient.health + gain));
    patient.integrity = patient.health;
}

void care_refresh(dynamic& patient)
{
    // This is the running total from which fp_fatigue raises or lowers ailment, so exertion from
    // before the treatment no longer counts.
    patient.fp_word_a = 0;
    patient.choke_timer = 0;
    const int16_t level = static_cast<int16_t>(patient.in_player_fleet() ? patient.systems_health() : care_health_full);
    patient.integrity = level;
    patient.integrity_low = level;
    if (patient.disabled != 0)
        patient.set_disabled(false);
}

// The person the acting person aims at, when it stands within reach of the player.
dynamic* care_patient(dynamic& actor)
{
    dynamic* const patient = actor.fp_pick_aim();
    if (patient == nullptr || !patient->is_person() || player_craft == nullptr)
        return nullptr;
    vec3d gap;
    vec3d_sub(gap, patient->pos, player_craft->pos);
    return vec3d_length(gap) < care_reach ? patient : nullptr;
}

bool care_empty_handed(const dynamic& person)
{
    return person.items == nullptr || person.items->getWeapon() == -1;
}

}  // namespace

bool fp_needs_healing(const dynamic& person, bool need_pack, int health_limit, int ailment_limit)
{
    // Ailment, infection and radiation live in the crew record, so a person without one is judged
    // by health alone.
    if (person.crew_index < 0)
        return person.health < health_limit && (!need_pack || care_pack_at_hand(person));
    const PERSON_CLASS* const crew = care_crew(person);
    if (crew == nullptr || care_fully_well(*crew))
        return false;
    // The player's person passes before the pack test and the limits, so a true result does not
    // promise a pack; fp_heal checks for one itself.
    if (person.is_player_person())
        return true;
    if (need_pack && !care_pack_at_hand(person))
        return false;
    // Both limits are exclusive: with 60 and 80, health 60 and ailment 80 do not qualify, while 59
    // or 81 does. Infection or radiation qualifies at any health.
    return crew->getHealth() < health_limit || crew->getAilment() > ailment_limit || care_sick(*crew);
}

bool fp_hungry(const dynamic& person)
{
    const PERSON_CLASS* const crew = person.is_player_person() ? care_crew(person) : nullptr;
    return crew != nullptr && crew->hungerPercent() >= 100;
}

bool fp_armor_low(const dynamic& person, bool need_unit)
{
    const int limit = care_armor_limit(person);
    if (person.is_player_person())
        return person.hull < limit;
    // Integer division rounds the half down: with a limit of 75 the threshold is 37, so a hull of
    // 36 is low and 37 is not.
    return person.hull < limit * 50 / 100 && (!need_unit || care_unit_at_hand(person));
}

bool fp_heal(dynamic& patient, dynamic& source)
{
    PERSON_CLASS* const crew = care_crew(patient);
    // A crew index without a record behind it is refused, not treated as a person without crew.
    // Both tests come before care_use_pack so that a refusal spends nothing.
    if ((patient.crew_index >= 0 && crew == nullptr) || !care_pack_at_hand(source))
        return false;
    care_use_pack(source);
    care_cure(patient, crew);
    care_refresh(patient);
    return true;
}

bool fp_eat(dynamic& patient, dynamic& source)
{
    if (care_item_count(source, care_ration_code) <= 0)
        return false;
    // The difference is floored at 0 before the cast, since a negative value would wrap to a very
    // large unsigned hunger.
    if (PERSON_CLASS* const crew = care_crew(patient))
        crew->hunger = static_cast<uint16_t>(std::max(0, crew->hunger - person_meal_hunger));
    care_take_item(source, care_ration_code);
    return true;
}

// Without a unit nothing is repaired, and the caller hears of it.
bool fp_repair_armor(dynamic& patient, dynamic& source)
{
    if (care_item_count(source, care_unit_code) <= 0)
        return false;
    // The first three uses only advance the counter; the fourth resets it to 0 and takes the unit
    // from stock.
    if (++source.fp_byte_i >= care_unit_uses) {
        source.fp_byte_i = 0;
        care_take_item(source, care_unit_code);
    }
    // The cap comes from the patient's own inventory, not from that of the person doing the
    // repair.
    patient.hull = std::min(patient.hull + care_gain(patient), care_armor_limit(patient));
    return true;
}

// Self care with nothing in hand, else care for the person aimed at within reach.
void fp_use_medkit(dynamic* person)
{
    bool done = false;
    if (care_empty_handed(*person)) {
        if (fp_needs_healing(*person, true, care_command_health, care_command_ailment))
            done = fp_heal(*person, *person);
        // fp_eat stands before done in the expression because the short circuit would otherwise
        // skip the meal after a successful healing.
        if (fp_hungry(*person))
            done = fp_eat(*person, *person) || done;
    } else if (care_pack_at_hand(*person)) {
        if (dynamic* const patient = care_patient(*person)) {
            // The patient needs no pack, since the one used belongs to the acting person and was
            // found just above.
            if (fp_needs_healing(*patient, false, care_command_health, care_command_ailment))
                done = fp_heal(*patient, *person);
            if (fp_hungry(*patient))
                done = fp_eat(*patient, *person) || done;
        }
    }
    if (done)
        play_sound("MEDKIT_START.WAV", "MEDKIT_MID.WAV", person, 0.0f, 1.0f, 0.0f);
}

void fp_use_toolkit(dynamic* person)
{
    dynamic* patient = nullptr;
    if (care_empty_handed(*person))
        patient = fp_armor_low(*person, true) ? person : nullptr;
    else if (care_unit_at_hand(*person))
        patient = care_patient(*person);
    if (patient == nullptr || (patient != person && !fp_armor_low(*patient, true)))
        return;
    fp_repair_armor(*patient, *person);
    play_sound("WCHARGE_MID.WAV", nullptr, person, 0.0f, 1.0f, 0.0f);
}

void fp_set_die(dynamic* person, int raised)
{
    const uint8_t on = raised != 0 ? 1 : 0;
    // Any nonzero argument has become 1 by now, so repeating the same state makes no sound.
    if (person->is_player_person() && on != person->fp_byte_a)
        play_sound(on != 0 ? "DIE_ON.WAV" : "DIE_OFF.WAV", nullptr, person, 0.0f, 1.0f, 0.0f);
    person->fp_byte_a = on;
}

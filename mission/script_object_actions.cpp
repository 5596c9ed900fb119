// The run's actions on objects: switches, script flags, waking and hiding, destroy, capture,
// patrol lists, fleet recall, damage and repair, relocation and race and caste.
#include <new>

#include "ai/break_off.h"
#include "core/diagnostics.h"
#include "core/region_table.h"
#include "mission/script_groups.h"
#include "mission/script_run_state.h"
#include "mission/script_strings.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/status_text.h"
#include "objects/type_tables.h"
#include "world/alliance.h"
#include "world/probes.h"
#include "world/random_directions.h"

namespace {

constexpr uint8_t object_op_activate = 55;
constexpr uint8_t object_op_deactivate = 57;
constexpr uint8_t object_op_destroy = 61;
constexpr uint8_t object_op_patrolz = 64;
constexpr uint8_t object_op_takeover = 71;
constexpr uint8_t object_op_emit_sos = 85;
constexpr uint8_t object_op_cloak = 87;
constexpr uint8_t object_op_flag1 = 90;
constexpr uint8_t object_op_flag9 = 98;
constexpr uint8_t object_op_sleep = 103;
constexpr uint8_t object_op_wakeup = 104;
constexpr uint8_t object_op_rebuild = 105;
constexpr uint8_t object_op_reset_under_attack = 113;
constexpr uint8_t object_op_fleetrtb = 122;
constexpr uint8_t object_op_damage = 124;
constexpr uint8_t object_op_repair = 125;
constexpr uint8_t object_op_relocate = 126;
constexpr uint8_t object_op_mod_racecaste = 143;

// Waking shortens the dormant time to this value instead of ending it on the spot.
constexpr int32_t object_dormant_wake = 1;
constexpr int object_sos_probe_report = 3;
constexpr int object_patrolz_source_line = 2082;
// Multiplies the sum of both radii, which leaves a gap of five percent between the two objects.
constexpr double object_relocate_spacing = 1.05;

// The switches that set one byte of a live object from the value operand, some inverted; the
// debug line shows the value, or ON and OFF.
struct object_switch {
    uint8_t op;
    const char* text;
    // A pointer to member lets object_set_switch write whichever byte the row names, so a new
    // switch of this kind needs only a new row.
    uint8_t dynamic::*field;
    bool inverted;
    bool on_off;
};

// script_object_action searches this table before its own cases, so an opcode listed here never
// reaches them.
constexpr object_switch object_switches[] = {
    {65, "invincible", &dynamic::invulnerable, false, true},
    {66, "ignore", &dynamic::stealth, false, true},
    {84, "halt", &dynamic::halted, false, false},
    {86, "cloaking", &dynamic::cloak_detector, true, false},
    {88, "weapons", &dynamic::hold_fire, true, false},
    {89, "launches", &dynamic::script_flag_c, true, false},
    {131, "slave", &dynamic::fixed_site, false, true},
};

const object_switch* object_switch_of(uint8_t op)
{
    for (const object_switch& entry : object_switches) {
        if (entry.op == op)
            return &entry;
    }
    return nullptr;
}

// Switch operands: the value at 1, the id at 2.
void object_set_switch(const script_run_state& run, const object_switch& entry, const uint8_t* instr)
{
    dynamic* const object = script_run_find_live(run, script_int16(instr, 2));
    if (object == nullptr)
        return;
    // The operand is stored as an unsigned byte but logged as a signed one: 255 appears as -1 in
    // the log.
    const uint8_t value = instr[1];
    if (entry.on_off)
        script_log("%s %s %s\n", entry.text, object_display_name(object), value != 0 ? "ON" : "OFF");
    else
        script_log("%s %s %d\n", entry.text, object_display_name(object), static_cast<int8_t>(value));
    // Inverted rows hold the opposite of what the script says: "weapons" with 1 stores 0 in
    // hold_fire, and with 0 it stores 1.
    object->*entry.field = entry.inverted ? value ^ 1 : value;
}

// Keeps the object's derelict byte and its group's SOS bit in step. Bit 0 of the value decides,
// the same bit script_id_matches tests for SCRIPT_ID_DERELICT; the whole byte is stored.
void object_emit_sos(const script_run_state& run, const uint8_t* instr)
{
    dynamic* const object = script_run_find_live(run, script_int16(instr, 2));
    if (object == nullptr)
        return;
    const uint8_t value = instr[1];
    script_log("sos_emit %s %d\n", object_display_name(object), static_cast<int8_t>(value));
    object->derelict = value;
    if ((value & 1) == 0) {
        // Ending the signal is silent: it returns before the status text and the probe report. An
        // object whose id is not a group id has no word, and the call does nothing.
        script_group_flags_clear(SCRIPT_GROUP_SOS, object->get_script_id());
        return;
    }
    script_group_flags_set(SCRIPT_GROUP_SOS, object->get_script_id());
    status_text_format("%s is emitting an SOS signal", object_display_name(object));
    probe_report_region(object_sos_probe_report, object->region);
}

void object_cloak(const script_run_state& run, const uint8_t* instr)
{
    dynamic* const object = script_run_find_live(run, script_int16(instr, 2));
    if (object == nullptr)
        return;
    script_log("cloak %s %d\n", object_display_name(object), static_cast<int8_t>(instr[1]));
    if (instr[1] != 0)
        object->cloak_complete();
    else
        object->cloak_clear();
}

// Works on flag words rather than objects, so unlike the other actions it does not look for a live
// object first; with a group id none is needed.
void object_flag(const script_run_state& run, const uint8_t* instr)
{
    // Opcode 92 gives number 3 and bit 0x40 << 2 = 0x100. The last one, 98, gives 0x4000, just
    // below SCRIPT_GROUP_TARGET_REACHED, so the nine flags cannot run into it.
    const int number = instr[0] - object_op_flag1 + 1;
    const int id = script_int16(instr, 2);
    const bool set = instr[1] != 0;
    script_log("flag%d %d %s\n", number, id, set ? "SET" : "CLEARED");
    const int32_t bit = SCRIPT_GROUP_FLAG1 << (number - 1);
    if (set)
        script_flags_set(bit, run.self, id);
    else
        script_flags_clear(bit, run.self, id);
}

// Modes: 0 dies after the time without escape pods, 1 dies after the time, 2 flees.
void object_destroy(const script_run_state& run, const uint8_t* instr)
{
    dynamic* const object = script_run_find_live(run, script_int16(instr, 1));
    if (object == nullptr)
        return;
    // The added millisecond turns an operand of 0 into 1, so the stored time is not zero.
    const int32_t life_ms = script_int32(instr, 3) + 1;
    switch (instr[7]) {
    case 0:
        object->life_ms = life_ms;
        object->n_pods = 0;
        break;
    case 1: object->life_ms = life_ms; break;
    case 2: object->flee(nullptr); break;
    default: break;
    }
}

// The captor is named first and the captured object second, while the call is made on the captured
// one. Nothing happens unless both are live.
void object_takeover(const script_run_state& run, const uint8_t* instr)
{
    dynamic* const captor = script_run_find_live(run, script_int16(instr, 1));
    dynamic* const captured = script_run_find_live(run, script_int16(instr, 3));
    if (captor != nullptr && captured != nullptr)
        captured->capture(captor);
}

// The regions an object patrols in turn: the list is replaced by the instruction's.
void object_patrol_list(const script_run_state& run, const uint8_t* instr)
{
    dynamic* const object = script_run_find_live(run, script_int16(instr, 1));
    if (object == nullptr)
        return;
    // The object owns this array, which must come from new[] to match the delete[] here. The
    // pointer is nulled at once because an empty list returns below without allocating, and it
    // would otherwise point at freed memory.
    delete[] object->known_regions;
    object->known_regions = nullptr;
    const int16_t count = script_int16(instr, 7);
    object->n_known_regions = count;
    if (count <= 0)
        return;
    // The nothrow form returns null on failure instead of throwing, which is what lets the check
    // below hand the failure to alloc_failed.
    object->known_regions = new (std::nothrow) int16_t[static_cast<size_t>(count)];
    if (object->known_regions == nullptr)
        alloc_failed("scripts", object_patrolz_source_line);
    // The entries are two bytes each, starting at offset 9: a count of 3 reads offsets 9, 11 and
    // 13.
    for (int i = 0; i < count; ++i)
        object->known_regions[i] = script_int16(instr, 9 + 2 * i);
}

void object_wake(const script_run_state& run, const uint8_t* instr)
{
    dynamic* const object = script_run_find_live(run, script_int16(instr, 1));
    if (object == nullptr)
        return;
    script_log("sleep %s OFF\n", object_display_name(object));
    // An object with no dormant time left is already awake; writing 1 to it would make it dormant
    // again.
    if (object->dormant_ms != 0)
        object->dormant_ms = object_dormant_wake;
}

// Uses the lookup that also returns objects that are not live, so that those become active again
// too; only a live one has its dormant time shortened.
void object_rebuild(const script_run_state& run, const uint8_t* instr)
{
    dynamic* const object = script_run_find(run, script_int16(instr, 1));
    if (object == nullptr)
        return;
    object->status = STATUS_ACTIVE;
    if ((object->flags & DYN_FLAG_LIVE) != 0)
        object->dormant_ms = object_dormant_wake;
}

// As with damage, the object need not be live.
void object_repair(const script_run_state& run, const uint8_t* instr)
{
    dynamic* const object = script_run_find(run, script_int16(instr, 1));
    if (object != nullptr)
        object->repair_all();
}

// Operands -1 leave a level as it is; the all-levels operand overrides the four single ones.
void object_damage(const script_run_state& run, const uint8_t* instr)
{
    dynamic* const object = script_run_find(run, script_int16(instr, 1));
    if (object == nullptr)
        return;
    // The signed cast is what makes "leave as it is" work: byte 255 becomes -1 and fails the tests
    // for zero or more, whereas 0 is a real level and empties the shield or hull.
    const int shield_percent = static_cast<int8_t>(instr[3]);
    const int hull_percent = static_cast<int8_t>(instr[4]);
    // A shield_max of 400 with operand 25 gives a shield of 100.
    if (shield_percent >= 0)
        object->shield = object->shield_max * shield_percent / 100;
    if (hull_percent >= 0)
        object->hull = object->hull_max * hull_percent / 100;
    // Without an object definition the mask is 0, so no subsystem level changes, though shield and
    // hull above already have.
    int mask = object->objdef != nullptr ? objdef_subsystem_mask(*object->objdef) : 0;
    // Bit 0x10 also opens the level guarded by 0x8: a mask of 0x11 becomes 0x19, and level_c can
    // be written.
    if ((mask & 0x10) != 0)
        mask |= 0x8;
    const int all = static_cast<int8_t>(instr[9]);
    // Writes a level only if the mask has its bit and the chosen value is not negative. With all
    // at 50 and the single operand at -1 the field gets 50; with all at -1 and the single operand
    // at 30 it gets 30.
    const auto level = [all, mask, instr](int bit, int offset, uint8_t& field) {
        const int value = all >= 0 ? all : static_cast<int8_t>(instr[offset]);
        if ((mask & bit) != 0 && value >= 0)
            field = static_cast<uint8_t>(value);
    };
    // The operand offsets do not follow the order of the bits: level_a is read from 5, before
    // health at 6 and level_b at 7.
    level(0x1, 6, object->health);
    level(0x2, 7, object->level_b);
    level(0x4, 5, object->level_a);
    level(0x8, 8, object->level_c);
    // Comes last so that it sees the new shield, hull and subsystem levels together.
    object->update_integrity();
}

// Takes the object out of its region's list onto the end of the other region's.
void object_move_to_region(dynamic& object, region& where)
{
    // An object already there keeps its place in the region's list.
    if (object.region == &where)
        return;
    // Regions chain their objects through the object's own next link, so it must leave the old
    // list before it joins another; the other order would break the old chain.
    if (object.region != nullptr)
        object.region->remove_object(&object, false);
    where.insert_object(&object, nullptr);
}

void object_relocate_to_zone(const script_run_state& run, dynamic& object, const uint8_t* instr)
{
    const int index = script_int16(instr, 4);
    // Tested before regions is indexed and before the object is touched, so a bad index leaves it
    // in its old region.
    if (index < 0 || index >= region_count) {
        script_log("SCRIPT ERROR: %s relocates to region %d of %d\n", object_display_name(&object), index, region_count);
        return;
    }
    region& where = regions[index];
    object_move_to_region(object, where);
    object.place_in_mzone(where, script_string(script_int16(instr, 6)), script_float(instr, 8), script_float(instr, 12),
                          script_int32(instr, 16), script_int16(instr, 20));
}

// Beside the other object, at a random bearing (level on a planet surface), facing it.
void object_relocate_near(const script_run_state& run, dynamic& object, const uint8_t* instr)
{
    // The other object need not be live, but it must be in a region, since that region becomes the
    // destination.
    dynamic* const near = script_run_find(run, script_int16(instr, 4));
    if (near == nullptr || near->region == nullptr)
        return;
    object_move_to_region(object, *near->region);
    vec3d bearing = random_unit_vector();
    // Flattening must come before the length test: a bearing that pointed straight up or down has
    // no length left once z is 0.
    if (near->region->surface_kind != 0)
        bearing.z = 0.0;
    // A zero vector has no direction to normalize, so the x axis stands in for it.
    if (vec3d_length(bearing) == 0.0f)
        bearing = {1.0, 0.0, 0.0};
    vec3d offset;
    vec3d_normalize(offset, bearing);
    // Measured from centre to centre: radii of 100 and 300 give 1.05 * 400 = 420.
    vec3d_scale_assign(offset, static_cast<float>(object_relocate_spacing * (object.radius + near->radius)));
    const vec3d position{near->pos.x + offset.x, near->pos.y + offset.y, near->pos.z + offset.z};
    object.face_towards(position, near->pos);
}

void object_relocate(const script_run_state& run, const uint8_t* instr)
{
    dynamic* const object = script_run_find_live(run, script_int16(instr, 1));
    if (object == nullptr)
        return;
    // The mode decides how the operand at 4 is read: as a region index for mode 1, as a script id
    // for any other value.
    if (instr[3] == 1)
        object_relocate_to_zone(run, *object, instr);
    else
        object_relocate_near(run, *object, instr);
    // The flag told of a target reached from the old place, so it is dropped after the move and
    // the script can wait for it anew.
    script_group_flags_clear(SCRIPT_GROUP_TARGET_REACHED, object->get_script_id());
}

void object_race_caste(const script_run_state& run, const uint8_t* instr)
{
    dynamic* const object = script_run_find(run, script_int16(instr, 1));
    if (object == nullptr)
        return;
    const uint8_t race = instr[3];
    const uint8_t caste = instr[5];
    // Both values are tested before either is stored, so one bad operand leaves race and side
    // unchanged. They are unsigned bytes, so an upper limit is enough.
    if (race >= race_code_count || caste >= caste_code_count) {
        script_log("SCRIPT ERROR: %s gets race %d caste %d\n", object_display_name(object), race, caste);
        return;
    }
    object->race = race;
    object->side = caste;
}

// Activate, deactivate, sleep and the under-attack reset act on a live object named at 1.
void object_live_action(const script_run_state& run, const uint8_t* instr)
{
    dynamic* const object = script_run_find_live(run, script_int16(instr, 1));
    if (object == nullptr)
        return;
    switch (instr[0]) {
    case object_op_activate: object->activate(); break;
    case object_op_deactivate: object->deactivate(); break;
    case object_op_sleep: script_log("sleep %s ON\n", object_display_name(object)); break;
    // The under-attack reset has no case of its own; an opcode newly sent here by
    // script_object_action would fall into it unless it gets one.
    default: object->attack_reported = 0; break;
    }
}

}  // namespace

// The result tells whether the opcode belongs to this group, not whether the action had an effect:
// an instruction whose object is not found still gives true.
bool script_object_action(script_run_state& run, const uint8_t* instr)
{
    const uint8_t op = instr[0];
    if (const object_switch* const entry = object_switch_of(op)) {
        object_set_switch(run, *entry, instr);
        return true;
    }
    // The nine flag opcodes are consecutive, and object_flag relies on that when it derives the
    // flag number.
    if (op >= object_op_flag1 && op <= object_op_flag9) {
        object_flag(run, instr);
        return true;
    }
    switch (op) {
    case object_op_activate: case object_op_deactivate: case object_op_sleep: case object_op_reset_under_attack:
        object_live_action(run, instr);
        return true;
    case object_op_emit_sos: object_emit_sos(run, instr); return true;
    case object_op_cloak: object_cloak(run, instr); return true;
    case object_op_destroy: object_destroy(run, instr); return true;
    case object_op_takeover: object_takeover(run, instr); return true;
    case object_op_patrolz: object_patrol_list(run, instr); return true;
    case object_op_wakeup: object_wake(run, instr); return true;
    case object_op_rebuild: object_rebuild(run, instr); return true;
    // The operand goes on as a plain number, without a lookup relative to the running object.
    case object_op_fleetrtb: objects_break_off(script_int16(instr, 1)); return true;
    case object_op_damage: object_damage(run, instr); return true;
    case object_op_repair: object_repair(run, instr); return true;
    case object_op_relocate: object_relocate(run, instr); return true;
    case object_op_mod_racecaste: object_race_caste(run, instr); return true;
    default: return false;
    }
}

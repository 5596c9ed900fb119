/*
 * Evaluates the condition records that steer a handler block. script_condition_branch takes the
 * test code and two arguments from a record, script_condition_test sorts the code into a group,
 * and a helper for that group looks at the world: distances, towing, flags, region or the gamer's
 * record. Missing objects, a missing player craft or a missing gamer make the tests that need them
 * give 0 instead of failing. Results are zero or non-zero, not strictly 0 or 1, so compare them
 * with zero.
 */
#include "mission/script_conditions.h"

#include <cstdio>

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "mission/campaign.h"
#include "mission/script_bytecode.h"
#include "mission/script_groups.h"
#include "mission/script_ids.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "ship/gamer.h"

namespace {

// These values are the test codes in script records, and their order matters here:
// script_condition_test picks groups by range, and codes 10 to 18 are turned into flag bits by
// subtraction. Codes 11 to 17 have no name but are valid.
enum script_condition_code : int {
    SCRIPT_IF_NEAR_CC = 0,
    SCRIPT_IF_NEAR_PLAYER = 1,
    SCRIPT_IF_NEAR_PLAYER_OR_CC = 2,
    SCRIPT_IF_CAMPAIGN_STEP = 3,
    SCRIPT_IF_ACTIVE = 4,
    SCRIPT_IF_DESTROYED = 5,
    SCRIPT_IF_DOCKED = 6,
    SCRIPT_IF_SOS = 7,
    SCRIPT_IF_DISABLED = 8,
    SCRIPT_IF_FLAG_16 = 9,
    SCRIPT_IF_FLAG1 = 10,
    SCRIPT_IF_FLAG9 = 18,
    SCRIPT_IF_IN_REGION = 19,
    SCRIPT_IF_TOWED = 20,
    SCRIPT_IF_TOWED_BY = 21,
    SCRIPT_IF_HAS = 22,
    SCRIPT_IF_ALWAYS = 23,
    SCRIPT_IF_NEAR_OBJECT = 24,
    SCRIPT_IF_RACE_CASTE = 25,
    SCRIPT_IF_UNDER_ATTACK = 26,
    SCRIPT_IF_HEALTH_AT_MOST = 27,
    SCRIPT_IF_GAMER_STATUS_1 = 28,
    SCRIPT_IF_SCORE_AT_LEAST = 29,
    SCRIPT_IF_RANK = 30,
    SCRIPT_IF_TARGET_REACHED = 31,
    SCRIPT_IF_PLAYER_RACE = 32,
    SCRIPT_IF_PLAYER_CASTE = 33,
    SCRIPT_IF_LANDED = 34,
    SCRIPT_IF_CAREER = 35,
};

// Null counts as not live, so callers can put this first in an && chain and then follow the
// pointer.
bool condition_live(const dynamic* object)
{
    return object != nullptr && (object->flags & DYN_FLAG_LIVE) != 0;
}

// The threshold radius of two objects and an extra distance, in single precision.
float condition_range(const dynamic& a, const dynamic& b, int extra)
{
    return a.radius + b.radius + static_cast<float>(extra);
}

// Only the length of this offset is used, so the order of the two objects does not matter.
vec3d condition_offset(const dynamic& a, const dynamic& b)
{
    vec3d d;
    return vec3d_sub(d, a.pos, b.pos);
}

// In the other's region and, for a non-zero extra distance, no farther than the range: a distance
// equal to the range counts as near.
bool condition_not_beyond(const dynamic& self, const dynamic* other, int extra)
{
    if (other == nullptr || self.region != other->region)
        return false;
    // An extra distance of 0 skips the measurement: sharing a region is enough.
    return extra == 0 || !vec3d_longer_than(condition_offset(self, *other), condition_range(self, *other, extra));
}

// The same with the range strictly shorter.
bool condition_within(const dynamic& self, const dynamic* other, int extra)
{
    if (other == nullptr || self.region != other->region)
        return false;
    // With radii 10 and 20 and an extra of 100 the range is 130. At a distance of exactly 130 this
    // fails, while condition_not_beyond still holds.
    return extra == 0 || vec3d_shorter_than(condition_offset(self, *other), condition_range(self, *other, extra));
}

// The link must hold from both ends: a towed_by whose craft no longer points back through towing
// counts as not towed.
bool condition_towed(const dynamic* object)
{
    return condition_live(object) && object->towed_by != nullptr && object->towed_by->towing == object;
}

// a1 names the object, resolved against self, and a2 is an index into regions. The index is
// checked before an address is formed from it; a bad one is logged and counts as false.
bool condition_in_region(const dynamic* self, int a1, int a2)
{
    const dynamic* const object = script_find_live_object(self, a1);
    if (object == nullptr)
        return false;
    // The region index comes from the mission file.
    if (a2 < 0 || a2 >= region_count) {
        if (debug_log != nullptr)
            std::fprintf(debug_log, "SCRIPT ERROR: %s tests region %d of %d\n", object_display_name(self), a2,
                         static_cast<int>(region_count));
        return false;
    }
    return object->region == &regions[a2];
}

// a2 packs two signed bytes, race in the low one and caste in the high one: 0x0203 asks for race 3
// and caste 2, and a byte of 0xFF becomes -1.
bool condition_race_caste(const dynamic* object, int a2)
{
    const int race = static_cast<int8_t>(a2 & 0xFF);
    const int caste = static_cast<int8_t>((a2 >> 8) & 0xFF);
    return condition_live(object) && object->race_matches(race) && object->caste_matches(caste);
}

int32_t condition_gamer(int code, int a1)
{
    if (gamer == nullptr)
        return 0;
    switch (code) {
    case SCRIPT_IF_GAMER_STATUS_1:
        return gamer->status == 1;
    case SCRIPT_IF_SCORE_AT_LEAST:
        return gamer->experience >= a1;
    case SCRIPT_IF_RANK:
        return gamer->rank == a1;
    // Stands for the career test, the one other code sent here; a new code routed to this helper
    // needs its own case above.
    default:
        return gamer->career == a1;
    }
}

int32_t condition_flag(const dynamic* self, int code, int a1)
{
    switch (code) {
    case SCRIPT_IF_ACTIVE:
        return script_test_flag(SCRIPT_GROUP_ACTIVE, self, a1);
    case SCRIPT_IF_DESTROYED:
        return script_test_flag(SCRIPT_GROUP_DESTROYED, self, a1);
    case SCRIPT_IF_DOCKED:
        return script_test_flag(SCRIPT_GROUP_DOCKED, self, a1);
    case SCRIPT_IF_SOS:
        return script_test_flag(SCRIPT_GROUP_SOS, self, a1);
    case SCRIPT_IF_DISABLED:
        return script_test_flag(SCRIPT_GROUP_DISABLED, self, a1);
    case SCRIPT_IF_FLAG_16:
        return script_test_flag(SCRIPT_GROUP_FLAG_16, self, a1);
    case SCRIPT_IF_TARGET_REACHED:
        return script_test_flag(SCRIPT_GROUP_TARGET_REACHED, self, a1);
    case SCRIPT_IF_LANDED:
        return script_test_flag(SCRIPT_GROUP_LANDED, self, a1);
    default:
        // Codes 10 to 18 pick consecutive bits: code 10 is SCRIPT_GROUP_FLAG1 itself, code 13 is
        // that bit shifted left by 3.
        return script_test_flag(SCRIPT_GROUP_FLAG1 << (code - SCRIPT_IF_FLAG1), self, a1);
    }
}

// The tests of the object a1 names.
int32_t condition_object(const dynamic* self, int code, int a1, int a2)
{
    // This lookup may give null or an object that is not live, so each case below makes its own
    // check.
    const dynamic* const object = script_find_object(self, a1);
    switch (code) {
    case SCRIPT_IF_TOWED:
        return condition_towed(object);
    case SCRIPT_IF_TOWED_BY:
        // condition_towed has shown that towed_by is not null, so an a2 that finds no object
        // cannot match.
        return condition_towed(object) && object->towed_by == script_find_object(self, a2);
    case SCRIPT_IF_HAS:
        // Gives the amount held, not just 1, when the object is live.
        return condition_live(object) ? object->cargo_count(a2) : 0;
    case SCRIPT_IF_ALWAYS:
        return 1;
    case SCRIPT_IF_NEAR_OBJECT:
        return self != nullptr && condition_not_beyond(*self, object, a2);
    case SCRIPT_IF_RACE_CASTE:
        return condition_race_caste(object, a2);
    case SCRIPT_IF_UNDER_ATTACK:
        return condition_live(object) && object->attack_reported != 0;
    default:
        // The limit is inclusive. An object that is missing or not live gives 0 however low its
        // integrity is.
        return condition_live(object) && object->integrity <= a2;
    }
}

// self must not be null; script_condition_test checks that before calling.
int32_t condition_near(const dynamic* self, int code, int a2)
{
    const dynamic* const cc = &craft_slots[0];
    switch (code) {
    case SCRIPT_IF_NEAR_CC:
        return condition_not_beyond(*self, cc, a2);
    case SCRIPT_IF_NEAR_PLAYER:
        return condition_not_beyond(*self, player_craft, a2);
    default:
        // Without a player craft this is false even right beside slot 0. It also uses the strict
        // range, so a distance equal to the range passes the two single tests but not this one.
        return player_craft != nullptr && (condition_within(*self, player_craft, a2) || condition_within(*self, cc, a2));
    }
}

}  // namespace

int32_t script_condition_test(const dynamic* self, int code, int a1, int a2)
{
    if (code < 0 || code >= script_condition_count)
        return 0;
    // Negative codes are already gone, so this covers exactly 0 to 2.
    if (code <= SCRIPT_IF_NEAR_PLAYER_OR_CC)
        return self != nullptr ? condition_near(self, code, a2) : 0;
    if (code == SCRIPT_IF_CAMPAIGN_STEP) {
        const CampaignStep* const step = current_campaign_step();
        return step != nullptr && step->id == a1;
    }
    if (code == SCRIPT_IF_IN_REGION)
        return condition_in_region(self, a1, a2);
    if (code == SCRIPT_IF_PLAYER_RACE)
        return player_craft != nullptr && player_craft->race == a1;
    if (code == SCRIPT_IF_PLAYER_CASTE)
        return player_craft != nullptr && player_craft->side == a1;
    if (code >= SCRIPT_IF_TOWED && code <= SCRIPT_IF_HEALTH_AT_MOST)
        return condition_object(self, code, a1, a2);
    if ((code >= SCRIPT_IF_GAMER_STATUS_1 && code <= SCRIPT_IF_RANK) || code == SCRIPT_IF_CAREER)
        return condition_gamer(code, a1);
    // What is left is 4 to 18, 31 and 34. A new code that gets no branch above would land here and
    // be taken as a flag bit.
    return condition_flag(self, code, a1);
}

// An unknown test code has the value 0, so IF_NOT takes its branch and IF does not. The skip
// distance is left to the caller.
bool script_condition_branch(const dynamic* self, const uint8_t* record)
{
    const int32_t value = script_condition_test(self, record[1], script_int16(record, 2), script_int16(record, 4));
    return record[0] == SCRIPT_IF_NOT ? value == 0 : value != 0;
}

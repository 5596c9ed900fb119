/*
 * Decides whether one object counts another as hostile or friendly. alliance_link stores meetings
 * as nodes in each object's own list, and is_hostile and is_friendly look for a hostile mark there
 * before they weigh derelict state and visibility and fall back on the race and caste codes. The
 * answer is a's view of b, so swapping the arguments can change it. Nodes hold plain pointers to
 * the other object, so forget_in_relations has to run on a holder before that object's record is
 * freed.
 */
#include "world/relations.h"

#include <new>

#include "core/diagnostics.h"
#include "objects/dynamic.h"
#include "world/alliance.h"

namespace {

constexpr int relations_race_terran = 1;
constexpr int relations_caste_military = 0;
constexpr int caste_insurgent = 7;

relation_node* find_node(relation_node* list, const dynamic* other)
{
    for (relation_node* node = list; node != nullptr; node = node->next) {
        if (node->other == other)
            return node;
    }
    return nullptr;
}

// Adds at the front without looking for a duplicate, so the caller must have searched the list
// first.
relation_node* push_node(relation_node*& list, dynamic* other, bool hostile)
{
    relation_node* const node = new (std::nothrow) relation_node;
    if (node == nullptr)
        alloc_failed(".\\Alliance", __LINE__);
    node->next = list;
    node->other = other;
    node->hostile = hostile ? 1 : 0;
    list = node;
    return node;
}

// Reads a's list only; a node without the hostile mark counts the same as no node.
bool marked_hostile(const dynamic& a, const dynamic* b)
{
    const relation_node* const node = find_node(a.relations, b);
    return node != nullptr && node->hostile != 0;
}

bool is_live(const dynamic& object)
{
    return (object.flags & DYN_FLAG_LIVE) != 0;
}

bool is_derelict(const dynamic& object)
{
    return (object.derelict & 1) != 0;
}

// A live object that a cannot judge: hidden from all but the player's craft, towed, or asleep.
bool out_of_sight(const dynamic& a, const dynamic& b)
{
    return (b.stealth != 0 && !a.in_player_fleet()) || b.towed_by != nullptr || b.dormant_ms != 0;
}

// Insurgents and Terran military are at war whatever the tables say.
bool insurgents_meet_terran_military(int race, int caste, int other_race, int other_caste)
{
    return (caste == caste_insurgent && other_caste == relations_caste_military &&
               other_race == relations_race_terran) ||
           (caste == relations_caste_military && race == relations_race_terran && other_caste == caste_insurgent);
}

// One direction below tolerated is enough, so the order of the two races does not matter.
bool races_hostile(int race_a, int race_b)
{
    return race_relation(race_a, race_b) < race_tolerated || race_relation(race_b, race_a) < race_tolerated;
}

bool kind_is_hostile(int kind)
{
    return kind >= caste_kind_hostile_first && kind <= caste_kind_hostile_last;
}

// Whether a caste relation kind decides the pair, and if so whether it makes them hostile.
bool kind_decides(int kind)
{
    // False leaves the pair open, and hostile_to_codes then asks the table the other way round.
    return kind == caste_kind_races || kind_is_hostile(kind);
}

bool kind_hostile(int kind, int race_a, int race_b)
{
    return kind == caste_kind_races ? races_hostile(race_a, race_b) : kind_is_hostile(kind);
}

}  // namespace

// The returned node stays owned by a's list: the caller must not delete it, and the pointer dies
// once forget_in_relations drops it.
relation_node* alliance_link(dynamic* a, dynamic* b, bool hostile)
{
    if (a == nullptr || b == nullptr || !is_live(*b))
        return nullptr;
    if (find_node(b->relations, a) == nullptr)
        push_node(b->relations, a, hostile);
    if (relation_node* const known = find_node(a->relations, b)) {
        if (hostile)
            known->hostile = 1;
        return known;
    }
    return push_node(a->relations, b, hostile);
}

// This object's caste is asked first. If its kind settles nothing, the other caste's view of this
// one decides, and a kind that is open there too means not hostile.
bool dynamic::hostile_to_codes(int race_code, int caste_code) const
{
    if (insurgents_meet_terran_military(race, side, race_code, caste_code))
        return true;
    const int kind = caste_relation(side, caste_code);
    if (kind_decides(kind))
        return kind_hostile(kind, race, race_code);
    return kind_hostile(caste_relation(caste_code, side), race, race_code);
}

// Uses this object's side of both tables only; how the other race or caste sees it is not asked.
bool dynamic::friendly_to_codes(int race_code, int caste_code) const
{
    if (insurgents_meet_terran_military(race, side, race_code, caste_code))
        return false;
    const int kind = caste_relation(side, caste_code);
    if (kind == caste_kind_races)
        return race_relation(race, race_code) >= race_friendly;
    return kind >= caste_kind_friendly_first && kind <= caste_kind_friendly_last;
}

// Skips the insurgent rule and the reverse lookup, so it can say false where hostile_to_codes says
// true.
bool codes_hostile(int race_a, int caste_a, int race_b, int caste_b)
{
    return kind_hostile(caste_relation(caste_a, caste_b), race_a, race_b);
}

bool is_hostile(const dynamic* a, const dynamic* b, bool include_derelict)
{
    if (b == nullptr || a->dormant_ms != 0)
        return false;
    if (marked_hostile(*a, b))
        return true;
    if (is_derelict(*a))
        return false;
    // Only a live b can be hidden or excused as derelict; any other b goes straight to the codes.
    if (is_live(*b) && (out_of_sight(*a, *b) || (!include_derelict && is_derelict(*b))))
        return false;
    return a->hostile_to_codes(b->race, b->side);
}

bool is_friendly(const dynamic* a, const dynamic* b)
{
    if (b == nullptr || a->dormant_ms != 0 || is_derelict(*a) || marked_hostile(*a, b))
        return false;
    if (is_live(*b) && (out_of_sight(*a, *b) || is_derelict(*b)))
        return false;
    return a->friendly_to_codes(b->race, b->side);
}

// The region table gives no region a default race (its loader clears the byte and nothing sets
// it), so every region answers race 0.
int8_t region_default_race(const region* where)
{
    (void)where;
    return 0;
}

// After an unlink the link stays where it is, so matching nodes in a row all go. The object is
// only compared, never read.
void forget_in_relations(dynamic& holder, const dynamic* object)
{
    relation_node** link = &holder.relations;
    while (*link != nullptr) {
        relation_node* const node = *link;
        if (node->other != object) {
            link = &node->next;
            continue;
        }
        *link = node->next;
        delete node;
    }
}

/*
 * Keeps the roster as an unordered set of crew positions in a fixed byte array, where 255 marks a
 * free entry and gaps left by removal are filled again by the next addition.
 */
#include "menus/away_team.h"

#include <algorithm>
#include <iterator>

#include "objects/craft_control.h"

// The roster lives in the control tail's 64-byte crew list, which the landing party and the
// vehicle exit read and rewrite as well.
static_assert(sizeof craft_control::priority_targets == away_team_size);

// The position must be 0 to 254: entries are single bytes, and 255 would match a free one.
bool away_team_has(const craft_control& craft, int pos)
{
    const auto& roster = craft.priority_targets;
    return std::find(std::begin(roster), std::end(roster), pos) != std::end(roster);
}

bool away_team_any(const craft_control& craft)
{
    const auto& roster = craft.priority_targets;
    return std::any_of(std::begin(roster), std::end(roster), [](uint8_t entry) { return entry != away_team_free; });
}

bool away_team_add(craft_control& craft, int pos)
{
    // Checking first keeps each position in the roster once, which lets removal stop at the first
    // match.
    if (away_team_has(craft, pos))
        return true;
    auto& roster = craft.priority_targets;
    uint8_t* const free_entry = std::find(std::begin(roster), std::end(roster), away_team_free);
    if (free_entry == std::end(roster))
        return false;
    *free_entry = static_cast<uint8_t>(pos);
    return true;
}

bool away_team_remove(craft_control& craft, int pos)
{
    auto& roster = craft.priority_targets;
    uint8_t* const entry = std::find(std::begin(roster), std::end(roster), pos);
    if (entry == std::end(roster))
        return false;
    *entry = away_team_free;
    return true;
}

// An index outside the roster reads as a free entry, so callers need no range check.
uint8_t away_team_entry(const craft_control& craft, int i)
{
    return i >= 0 && i < away_team_size ? craft.priority_targets[i] : away_team_free;
}

#include "ship/team_record.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>

#include "core/random_float.h"
#include "ship/ship_systems.h"

namespace {

constexpr int16_t team_state_ready = 6;
constexpr int16_t team_state_deployed = 10;
constexpr uint8_t full_condition = 100;

// The material kinds a collecting team finds: kind first_material + n is covered by weight n
// (the first weight by the second kind); the list is closed by a negative weight.
constexpr int first_material = 41;
constexpr float collection_weights[] = {
    85, 35, 45, 40, 35, 30, 25, 20, 15, 10, 5, 1, 1, 1, 1, 15, 1, 1, 22, 15, 45, 35, 10, 5, 8, 4, 12,
    15, 20, 2, 1, 5, 2, 2.5f, 1.5f, 15.5f, 20.5f, 22, 10.5f, 2, 25, 10, 4, 1, 2, 5, 5, 10, 1, 2, 2, 1, 1,
    -1.0f};
constexpr int collection_weight_count = static_cast<int>(std::size(collection_weights)) - 1;

float total_weight()
{
    float total = 0.0f;
    for (int n = 0; n < collection_weight_count; ++n)
        total += collection_weights[n];
    return total;
}

// The kind a draw g selects: first_material + the number of weights added while g lies above
// their running sum. A draw at the very top stops at the closing weight, on the last kind.
int kind_of_draw(float g)
{
    float sum = 0.0f;
    int n = 0;
    while (g > sum && collection_weights[n] >= 0.0f)
        sum += collection_weights[n++];
    return first_material + n;
}

float weight_of_kind(int kind)
{
    const int n = kind - first_material - 1;
    return n >= 0 && n < collection_weight_count ? collection_weights[n] : 0.0f;
}

}  // namespace

void TEAM_CLASS::init()
{
    state = team_state_ready;
    condition = full_condition;
    for (int i = 0; i < team_slot_count; ++i) {
        unit_kinds[i] = team_slot_empty;
        unit_counts[i] = 0;
    }
    collecting = 0;
}

const char* TEAM_CLASS::fillText() const
{
    static char text[32];
    int sum = 0;
    for (int i = 0; i < team_slot_count; ++i) {
        if (unit_kinds[i] != team_slot_empty)
            sum += unit_counts[i];
    }
    if (sum > team_load_limit - 1)
        return "FULL";
    std::snprintf(text, sizeof text, "%d%% FULL", sum * 100 / team_load_limit);
    return text;
}

const char* TEAM_CLASS::stateName() const
{
    if (state < 0 || state >= system_status_text_count)
        return "";
    return SYSTEM_STATUS_TEXTS[state];
}

bool TEAM_CLASS::isUsable() const
{
    switch (state) {
    case 3:
    case 9:
    case 10:
    case 14:
    case 15:
    case 16:
        return false;
    default:
        return true;
    }
}

// The kind found by one collection step. With an empty slot every kind fits. With none, only the
// kinds already held fit: a draw among their weights alone, which picks with the same odds as
// drawing over all kinds until a held one comes up, but always ends. 0 when no held kind can be
// found at all.
int TEAM_CLASS::collectedKind(int first_empty_slot) const
{
    if (first_empty_slot >= 0)
        return kind_of_draw(random_float(total_weight()));
    float held_total = 0.0f;
    for (int i = 0; i < team_slot_count; ++i)
        held_total += weight_of_kind(unit_kinds[i]);
    if (held_total <= 0.0f)
        return 0;
    float g = random_float(held_total);
    int last_held = 0;
    for (int i = 0; i < team_slot_count; ++i) {
        const float weight = weight_of_kind(unit_kinds[i]);
        if (weight <= 0.0f)
            continue;
        last_held = unit_kinds[i];
        if (g <= weight)
            return last_held;
        g -= weight;
    }
    return last_held;
}

void TEAM_CLASS::tick()
{
    if (collecting != 0 && state == team_state_deployed) {
        int sum = 0;
        int first_empty = -1;
        for (int i = 0; i < team_slot_count; ++i) {
            if (unit_kinds[i] != team_slot_empty)
                sum += unit_counts[i];
            else if (first_empty < 0)
                first_empty = i;
        }
        if (sum < team_load_limit) {
            int amount = static_cast<int>(random_float(9.0f) + 1.0f);
            if (amount > team_load_limit - sum)
                amount = team_load_limit - sum;
            random_float(10.0f);
            const int kind = collectedKind(first_empty);
            const int16_t* held = std::find(unit_kinds, unit_kinds + team_slot_count, kind);
            const int slot = held != unit_kinds + team_slot_count ? static_cast<int>(held - unit_kinds) : first_empty;
            if (kind != 0 && slot >= 0) {
                const int count = std::min<int>(unit_counts[slot] + amount, std::numeric_limits<int16_t>::max());
                unit_kinds[slot] = static_cast<int16_t>(kind);
                unit_counts[slot] = static_cast<int16_t>(count);
            }
        }
    }
    if (condition < full_condition && static_cast<int>(random_float(3.0f)) == 0)
        ++condition;
}

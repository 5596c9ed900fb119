#include "ai/team_spot.h"

#include <limits>

#include "ai/ai_links.h"
#include "core/dv_math.h"
#include "model/model_tag.h"
#include "objects/model_tags.h"
#include "world/relations.h"

namespace {

// A platform past the first is taken only this close.
constexpr double team_spot_near_platform = 5000.0;

// Spots the platform's model marks, at most the spots of a platform.
int team_spot_marked(const dynamic& platform)
{
    int marked = 0;
    model_count_tags(TAG_TEAM, marked, object_model_root(platform));
    return marked < team_spots_per_platform ? marked : team_spots_per_platform;
}

// The lowest free spot the platform offers the person; -1 when it has none or refuses the person.
int team_spot_free(const dynamic& person, const dynamic& platform)
{
    bool taken[team_spots_per_platform] = {};
    for (const dynamic* other = platform.region->objects; other != nullptr; other = other->next) {
        if (other == &person || !other->is_person() || other->goal_object != &platform)
            continue;
        if (is_hostile(&person, other, false) || is_hostile(other, &person, false))
            return -1;
        if (other->goal_spot_index >= 0 && other->goal_spot_index < team_spots_per_platform)
            taken[other->goal_spot_index] = true;
    }
    const int offered = team_spot_marked(platform);
    for (int spot = 0; spot < offered; ++spot) {
        if (!taken[spot])
            return spot;
    }
    return -1;
}

// Walks to the spot's tag: its first point is the goal, its second the spot's second point.
void team_spot_take(dynamic& person, dynamic& platform, int spot)
{
    tag_vector tags[team_spots_per_platform];
    tag_vector* cursor = tags;
    const dvMatrix base;
    model_collect_tags(TAG_TEAM, cursor, tags + spot + 1, object_model_root(platform), base, &platform);
    if (cursor - tags <= spot)
        return;
    person.goal = tags[spot].start;
    person.goal_spot = tags[spot].end;
    person.goal_spot_index = spot;
    person.goal_object = &platform;
}

}  // namespace

void take_team_spot(dynamic& person)
{
    if (!person.is_person() || person.region == nullptr)
        return;
    dynamic* best = nullptr;
    int best_spot = -1;
    double best_distance = std::numeric_limits<double>::max();
    bool first = true;
    for (dynamic* platform = person.region->objects; platform != nullptr; platform = platform->next) {
        if (!platform->is_supply_platform())
            continue;
        const double distance = ai_distance(person, *platform);
        const bool candidate = first || (distance <= team_spot_near_platform && distance <= best_distance);
        first = false;
        if (!candidate)
            continue;
        const int spot = team_spot_free(person, *platform);
        if (spot < 0)
            continue;
        best = platform;
        best_spot = spot;
        best_distance = distance;
    }
    if (best != nullptr)
        team_spot_take(person, *best, best_spot);
}

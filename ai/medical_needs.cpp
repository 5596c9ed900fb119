#include "ai/medical_needs.h"

#include "objects/dynamic.h"

namespace {

constexpr int care_health_limit = 60;

}  // namespace

// TODO(stand-in): the on-foot medical tests (packs, ailments, infections, the armour limit) are
// not built yet; only low health and a hull below half its maximum count.
bool fp_needs_care(const dynamic& person)
{
    return person.health < care_health_limit || person.hull * 2 < person.hull_max;
}

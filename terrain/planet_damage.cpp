#include "terrain/planet_damage.h"

#include "objects/recorded_calls.h"

// TODO(stand-in): the region's crater marks are not kept yet; each call is recorded.
void pte_add_crater(region* where, double x, double y, double z, float radius)
{
    (void)where;
    record_call({.what = "pte_add_crater", .amount = static_cast<int>(radius), .at = {x, y, z}});
}

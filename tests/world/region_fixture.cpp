/*
 * Builds the small world the region tests share and takes it down again. SetUp hands object types,
 * classes, regions and craft slots to the kit and then looks the regions up by name, so they must
 * exist first. Tests fill the world through spawn, whose objects belong to a region, or light,
 * whose objects the caller must release. TearDown empties the event queues before the regions and
 * flushes the groups last.
 */
#include "region_fixture.h"

#include "objects/object_lifetime.h"
#include "world/event_queue.h"
#include "world/object_groups.h"

namespace region_test {

void RegionFixture::SetUp()
{
    using test_support::class_of;
    using test_support::object_type;
    // The order must match the type enum in the header, because tests use those values as indexes.
    std::vector<object_type_source> types{object_type("NONE.3D", 0),   object_type("FIGHTER.3D", 22),
                                          object_type("CARRIER.3D", 24), object_type("ROCK.3D", 6),
                                          object_type("STOWS.3D", 3, 0x100000), object_type("PROBE.3D", 12),
                                          object_type("FREIGHT.3D", 21)};
    types[type_carrier].def.dormant_ms = 5;
    types[type_stowing].def.dormant_ms = 2;
    std::vector<test_support::class_source> classes{class_of("OBJECT", 0, {})};
    // Starts at 1 because OBJECT already is class 0, which keeps class and type numbers equal.
    for (size_t i = 1; i < types.size(); ++i)
        classes.push_back(class_of("C" + std::to_string(i), static_cast<int16_t>(i), {"OBJECT"}));
    kit_.classes(classes);
    kit_.types(types);
    kit_.regions({"Sol", "Vega"});
    kit_.craft_slots();
    object_group* const fighters = kit_.group("FIGHTER.3D", fighter_radius, test_support::model_node("F"));
    // The kit owns its groups: a flush must never take them.
    fighters->flags |= OBJECT_GROUP_KEEP;
    sol_ = kit_.region_named("Sol");
    vega_ = kit_.region_named("Vega");
    nulspace_ = kit_.region_named("nulspace");
}

void RegionFixture::TearDown()
{
    // Wing generation queues AG events naming the tests' generators.
    events_free(&minute_events);
    events_free(&ms_events);
    free_regions();
    // Repeats until a pass finds nothing more to flush.
    while (flush_groups()) {
    }
}

dynamic* RegionFixture::spawn(region* where, int type, const vec3d& pos)
{
    return where->create_object(type, pos, {pos.x + 1.0, pos.y, pos.z});
}

dynamic* RegionFixture::light(int type, int32_t life_ms)
{
    dynamic* const object = dynamic_allocate();
    object->objdef_index = static_cast<int16_t>(type);
    object->flags = DYN_FLAG_PLACED | DYN_FLAG_LIGHT;
    object->status = STATUS_ACTIVE;
    object->life_ms = life_ms;
    return object;
}

}  // namespace region_test

// A small world for jumps and anomalies: two space regions, a jumping craft type that recharges
// in 7000 ms and a body type, the craft slots, and objects made on demand and freed at the end.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "support/object_kit.h"
#include "world/anomalies.h"

namespace test_support {

enum : int16_t { HYPER_JUMPER, HYPER_BODY };
inline constexpr int32_t hyper_recharge_ms = 7000;

class HyperspaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<object_type_source> types = {object_type("JUMPER.3D", OBJTYPE_CRUISER),
                                                 object_type("BODY.3D", OBJTYPE_BASE)};
        types[HYPER_JUMPER].def.jump_recharge_ms = hyper_recharge_ms;
        kit_.types(types);
        kit_.regions({"Sol", "Vega"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        vega_ = kit_.region_named("Vega");
    }

    void TearDown() override
    {
        for (int i = 0; i < region_count; ++i) {
            region_free_anomalies(&regions[i]);
            regions[i].objects = nullptr;
        }
        for (dynamic* object : objects_)
            dynamic_release(object);
    }

    // A live, active object at pos, heading nowhere, listed first in the region's objects.
    dynamic* make(region* where, const vec3d& pos, float radius, int16_t type = HYPER_JUMPER)
    {
        dynamic* const object = dynamic_allocate();
        object->objdef_index = type;
        object->flags = DYN_FLAG_LIVE;
        object->status = STATUS_ACTIVE;
        object->region = where;
        object->nav_region = -1;
        object->radius = radius;
        object->pos = pos;
        frame3d_identity(object->orient);
        object->next = where->objects;
        where->objects = object;
        objects_.push_back(object);
        return object;
    }

    ObjectKit kit_;
    region* sol_ = nullptr;
    region* vega_ = nullptr;
    std::vector<dynamic*> objects_;
};

}  // namespace test_support

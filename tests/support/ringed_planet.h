// A planet seen from space for the planet drawing: its body object, the region item it stands
// for with Vega Prime's ring (150 to 300 per cent), the surface region it leads into and the
// space region that holds it.
#pragma once

#include "core/region_table.h"
#include "objects/dynamic.h"

namespace test_support {

struct RingedPlanet {
    // The body of the radius, `ahead` units down +z from the view origin, textured by the
    // surface's name.
    RingedPlanet(const char* surface_name, float radius, double ahead)
    {
        surface.name = surface_name;
        link = &surface;
        item.links = &link;
        item.link_count = 1;
        item.day_length = 1440;
        item.value_a = 150;
        item.value_b = 300;
        space.items = &item;
        space.item_count = 1;
        // Items are numbered after the object types; the body stands for the item by its type index.
        space.first_item = 100;
        body.objdef_index = space.first_item;
        body.region = &space;
        body.radius = radius;
        body.orient.origin = {0.0, 0.0, ahead};
        item.object = &body;
    }
    RingedPlanet(const RingedPlanet&) = delete;
    RingedPlanet& operator=(const RingedPlanet&) = delete;

    region surface;
    region* link = nullptr;
    region_item item;
    region space;
    dynamic body;
};

}  // namespace test_support

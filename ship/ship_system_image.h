// The 52-byte stored form of a system record, as the player record's image embeds it.
#pragma once

#include <cstddef>

#include "ship/image_fields.h"
#include "ship/ship_systems.h"

inline constexpr size_t ship_system_image_size = 52;

template <>
struct stored_record<ship_system> {
    static constexpr size_t size = ship_system_image_size;

    template <class V, class S>
    static void fields(V& v, size_t at, S& s)
    {
        v(at, s.assignment_time);
        v(at + 4, s.status);
        v(at + 6, s.health);
        v(at + 7, s.repair_start_health);
        v(at + 8, s.repair_target);
        v(at + 9, s.interpolation_base);
        v(at + 10, s.work_left);
        v(at + 12, s.work_total);
        v(at + 14, s.repair_mode);
        v(at + 16, s.system_id);
        v(at + 18, s.kind);
        v(at + 20, s.reserved_a);
        v(at + 24, s.reserved_b);  // the housing room's id
        v(at + 26, s.output_factor);
        v(at + 30, s.repeat_repair);
        v(at + 31, s.component_damage);
        v(at + 51, s.reserved_c);
    }
};

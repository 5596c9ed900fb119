#include "objects/weapon_records.h"

#include "core/object_types.h"
#include "objects/object_frames.h"

void turret_setup(turret& record, const tag_vector& tag, int16_t ammo)
{
    record = turret{};
    vec3d direction;
    vec3d_sub(direction, tag.end, tag.start);
    frame3d_identity(record.frame);
    frame3d_from_direction(record.frame, direction);
    record.ammo = ammo;
}

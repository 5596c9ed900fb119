/*
 * Answers contact box queries through an optional hook; without one, no object has a box.
 */
#include "world/collision.h"

#include "objects/dynamic.h"

contact_box_fn contact_box_script = nullptr;

bool dynamic::contact_box(vec3d& corner_a, vec3d& corner_b)
{
    return contact_box_script != nullptr && contact_box_script(*this, corner_a, corner_b);
}

/*
 * Keeps the restart point a script may give, a negative coordinate meaning none.
 */
#include "mission/script_start_services.h"

script_start script_start_point;

bool script_start_point_set()
{
    return script_start_point.y >= 0.0f && script_start_point.x >= 0.0f;
}

void script_start_point_clear()
{
    script_start_point.y = -1.0f;
    script_start_point.x = -1.0f;
}

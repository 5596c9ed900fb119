#include "objects/dynamic.h"

bool dynamic::enter_planet(dynamic* /*planet_obj*/, float /*distance*/, ::waypoint_set* /*set*/)
{
    return false;
}

void dynamic::remember_planet_exit(const dynamic* /*planet_obj*/) {}

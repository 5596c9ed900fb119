/*
 * Passes the pointer to the global list, which does the removing.
 */
#include "effects/particle_removal.h"

#include "effects/particle_system_list.h"

void particle_system_remove(dvParticleSystem* system)
{
    particle_systems.remove(system);
}

#include "effects/particle_removal.h"

// TODO(stand-in): particle systems are not built yet; no object carries one.
void particle_system_remove(dvParticleSystem* system)
{
    (void)system;
}

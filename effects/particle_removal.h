// Taking a particle system out of the global list when its object goes.
#pragma once

class dvParticleSystem;

// Removes and frees the system when the live list holds it; nothing otherwise.
void particle_system_remove(dvParticleSystem* system);

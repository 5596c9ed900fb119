#include "effects/particle_system_list.h"

ParticleSystemList* particle_list = nullptr;

// TODO(stand-in): no shared particle buffers yet.
void ParticleSystemList::releaseDeviceResources()
{
}

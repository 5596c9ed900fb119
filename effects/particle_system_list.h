// The list of live particle systems.
#pragma once

// TODO(stand-in): the particle systems come with the effects subsystem; the renderer only asks
// the list to drop its device resources before a reset.
class ParticleSystemList
{
public:
    void releaseDeviceResources();
};

// The live list, null while there is none.
extern ParticleSystemList* particle_list;

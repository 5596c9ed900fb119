#include "effects/particle_system_trails.h"

#include <new>

#include "effects/particle_system_list.h"
#include "effects/smoke.h"
#include "effects/sparks.h"
#include "model/dv_model.h"

namespace {

dvParticleSystem* fragment_trail_add(dvParticleSystem* trail, dvModel* model)
{
    if (trail == nullptr)
        return nullptr;
    // TODO(stand-in): models have no shared handle yet; the trail follows the world matrix the
    // fragment's model was last drawn with, and the purge of the fragment removes the trail first.
    if (model != nullptr)
        trail->followMatrix(&model->getWorldMatrix());
    trail->loadParams("grenade", "trail");
    return particle_systems.add(trail);
}

}  // namespace

dvParticleSystem* blast_fragment_sparks(dvModel* model)
{
    return fragment_trail_add(
        new (std::nothrow) dvSparks(1, dvVector(0.0f, 0.0f, 0.0f), nullptr, 0, "particle_fire1.tga", 1), model);
}

dvParticleSystem* grenade_fragment_smoke(dvModel* model)
{
    return fragment_trail_add(
        new (std::nothrow) dvSmoke(1, dvVector(0.0f, 0.0f, 0.0f), nullptr, 0, "particle_smoke1.tga", 2), model);
}

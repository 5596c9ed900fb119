#include "effects/particle_system_trails.h"

#include <new>

#include "effects/particle_system_list.h"
#include "effects/smoke.h"
#include "effects/sparks.h"
#include "model/dv_model.h"

namespace {

// TODO(stand-in): models have no shared handle yet, and a fragment's model can be freed while its
// trail still fades, so the trail follows nothing: it starts where the model was last drawn.
dvVector fragment_trail_start(const dvModel* model)
{
    return model != nullptr ? model->worldMatrix.getTranslation() : dvVector(0.0f, 0.0f, 0.0f);
}

dvParticleSystem* fragment_trail_add(dvParticleSystem* trail)
{
    if (trail == nullptr)
        return nullptr;
    trail->loadParams("grenade", "trail");
    return particle_systems.add(trail);
}

}  // namespace

dvParticleSystem* blast_fragment_sparks(dvModel* model)
{
    return fragment_trail_add(
        new (std::nothrow) dvSparks(1, fragment_trail_start(model), nullptr, 0, "particle_fire1.tga", 1));
}

dvParticleSystem* grenade_fragment_smoke(dvModel* model)
{
    return fragment_trail_add(
        new (std::nothrow) dvSmoke(1, fragment_trail_start(model), nullptr, 0, "particle_smoke1.tga", 2));
}

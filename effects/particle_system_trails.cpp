#include "effects/particle_system_trails.h"

#include <new>

#include "effects/particle_system_list.h"
#include "effects/smoke.h"
#include "effects/sparks.h"
#include "model/dv_model.h"

namespace {

// The trail follows the model through its anchor, which outlives the model: a fragment's model
// may be freed while its trail still fades.
dvParticleSystem* fragment_trail_add(dvParticleSystem* trail, dvModel* model)
{
    if (trail == nullptr)
        return nullptr;
    if (model != nullptr) {
        model->useAnchor();
        trail->followModelHandle(model->anchor);
    }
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

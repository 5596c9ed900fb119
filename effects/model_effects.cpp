/*
 * Records what each effect was started with; the model pointers are stored as given.
 */
#include "effects/model_effects.h"

dvFastComplexExplosion::dvFastComplexExplosion(bool is_planetary, dvModel* exploding, const char* name)
    : planetary(is_planetary), model(exploding), file_name(name != nullptr ? name : "")
{
}

void dvFastShield::flash(const dvVector& point, const dvVector& direction, float flash_strength)
{
    (void)direction;
    hit_point = point;
    strength = flash_strength;
    // Each hit restarts the flash from time zero, replacing the previous point and strength, while
    // the count keeps rising.
    flash_time = 0.0f;
    ++flash_count;
}

dvFastImpact::dvFastImpact(dvModel* hit, const dvVector& at, const dvVector& normal, int impact_flag)
    : model(hit), point(at), direction(normal), flag(impact_flag)
{
}

dvFastArmorImpactFX::dvFastArmorImpactFX(dvModel* hit, const dvVector& at) : model(hit), point(at)
{
}

// Effects the object code puts on models: a wreck's explosion, the smoke-grenade cloud, the
// shield flash and the armour impacts.
#pragma once

#include "effects/explosions.h"
#include "effects/shader_particles.h"
#include "effects/shield_effects.h"

// The region items (planets, moons, gates, phenomena) that objects stand for.
#pragma once

// Whether a region item type is planet-like: a planet, a moon or the third planet-like body.
bool is_planet_type(int type);

// The weather a planet surface shows around the player: one rain or snow effect, the rain and
// wind loops, and thunder with lightning in storms and on gas planets.
#pragma once

#include <cstdint>

#include "core/dv_math.h"

class dvFastWeatherFX;

extern int weather_kind;  // weather_kind_code of the effect
extern dvFastWeatherFX* weather_effect;
// What the effect follows: the eye matrix of the surface frame.
extern dvMatrix weather_matrix;
extern float weather_intensity;
// The clock of the thunder (the system's; tests put their own).
extern uint32_t (*weather_clock)();

// Once per surface frame, with a planet loaded and the player's object there.
void update_weather();
// The next update makes its effect anew.
void reset_weather_kind();
// Removes and deletes the effect (a restart).
void delete_weather_effect();
// In space the effect is held still and hidden; on a surface again it goes on.
void pause_weather_effect();
void resume_weather_effect();
// Where no weather is shown: the effect held still and the rain and wind loops silent.
void hold_weather();

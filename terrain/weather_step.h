// The terrain's current weather step, which also sets the surface's time of day.
#pragma once

int pte2GetWeather();

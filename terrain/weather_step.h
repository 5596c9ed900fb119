// The surface's time of day as the sky and the sun read it: the loaded planet's clock.
#pragma once

int pte2GetWeather();

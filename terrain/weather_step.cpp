#include "terrain/weather_step.h"

// TODO(stand-in): the terrain keeps no weather step yet (pte2SetWeather ignores it): always 0.
int pte2GetWeather()
{
    return 0;
}

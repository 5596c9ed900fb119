/*
 * Reads the clock from the shared terrain state at each call.
 */
#include "terrain/weather_step.h"

#include "terrain/pte_climate.h"
#include "terrain/pte_terrain.h"

int pte2GetWeather()
{
    return pte2GetClock(terrain);
}

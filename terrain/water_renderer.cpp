/*
 * Defines the shared settings object, starting at cloud quality 2 and reflection 0.
 */
#include "terrain/water_renderer.h"

WaterRenderer water_renderer;

#include "render/gfx.h"

Gfx* renderer = nullptr;

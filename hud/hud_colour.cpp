#include "hud/hud_colour.h"

namespace {

// The scheme a craft slot starts with.
constexpr int hud_reset_scheme = 3;

}  // namespace

const int HUD_COLORS[hud_colour_scheme_count] = {11, 96, 99, 10, 84, 88, 91, 15};

// TODO(stand-in): craft slots do not hold their chosen HUD scheme yet; every craft shows the
// scheme a slot starts with, which is also the colour without a craft.
int hud_colour()
{
    return HUD_COLORS[hud_reset_scheme];
}

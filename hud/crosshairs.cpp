/*
 * Draws the aiming and steering marks on the HUD canvas. The crosshair is made of plain lines; the
 * two mouse pointers are a ring with a triangle that turns towards the mouse. For these an angle
 * becomes a fixed-point sine and cosine, which scale the triangle's lengths into pixel offsets.
 * Each pointer draws nothing unless its mode is on and hud_mouse delivers a position.
 */
#include "hud/crosshairs.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/config_mgr.h"
#include "core/fixed_math.h"
#include "draw/camera_view.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/hud_input.h"
#include "objects/flight_modes.h"
#include "render/host_services.h"

uint8_t fp_free_look = 0;

namespace {

constexpr int crosshair_gap = 4;
// The controller setting that steers the vehicle with the mouse.
constexpr int controller_mouse_flight = 2;
constexpr int opaque_alpha = 255;

struct crosshair_turn {
    int32_t cos;
    int32_t sin;
};

// Sine and cosine (2^30 scale) of a 16-bit binary angle.
crosshair_turn crosshair_turn_of(int angle16)
{
    crosshair_turn t{};
    // The shift makes a full turn fill 32 bits: 0x4000, a quarter turn, becomes 0x40000000. The
    // unsigned cast lets negative angles wrap round to the same direction.
    fixed_sin_cos(t.cos, t.sin, static_cast<uint32_t>(angle16) << 16);
    return t;
}

// Length times the sine or cosine.
int crosshair_scaled(int length, int32_t factor)
{
    return fixed_mul(length, factor);
}

// A filled triangle through fill_quad, its tip given twice.
void crosshair_triangle(int tip_x, int tip_y, int x1, int y1, int x2, int y2)
{
    // Points are given as y, then x, the reverse of this function's parameters.
    const PolyPoint tip{tip_y, tip_x, 0};
    hud_target().fillQuad(hud_colour_argb(), tip, {y1, x1, 0}, {y2, x2, 0}, tip);
}

}  // namespace

int fixed_round(int32_t v)
{
    // The 64-bit copy lets the lowest 32-bit value be negated without overflow. Negative values
    // are rounded as positives because a right shift rounds down: -1.5 gives -2 here, where adding
    // the half and shifting directly would give -1.
    const int64_t wide = v;
    if (wide >= 0)
        return static_cast<int>((wide + 0x8000) >> 16);
    return -static_cast<int>((-wide + 0x8000) >> 16);
}

void crosshair_draw(const hud_pen& pen, int x, int y, int size)
{
    hud_canvas& canvas = hud_target();
    const int sw = hud_w(static_cast<float>(size));
    const int sh = hud_h(static_cast<float>(size));
    const int gap = hud_w(crosshair_gap);
    canvas.line(pen, x - sw, y, x - gap, y);
    canvas.line(pen, x + gap, y, x + sw, y);
    canvas.line(pen, x, y - sh, x, y - gap);
    canvas.line(pen, x, y + gap, x, y + sw);
    // Each arm gets a parallel line on both sides that starts one pixel further out, so the arms
    // narrow towards the centre.
    for (const int side : {-1, 1}) {
        canvas.line(pen, x - sw, y + side, x - gap - 1, y + side);
        canvas.line(pen, x + gap + 1, y + side, x + sw, y + side);
        canvas.line(pen, x + side, y - sh, x + side, y - gap - 1);
        canvas.line(pen, x + side, y + gap + 1, x + side, y + sw);
    }
}

void fp_free_look_pointer_draw()
{
    int mouse_x = 0;
    int mouse_y = 0;
    if (fp_free_look == 0 || !hud_mouse(mouse_x, mouse_y))
        return;
    const int cx = screen_width / 2;
    const int cy = screen_height / 2;
    // Half a turn across the screen, straight up with the mouse in the middle.
    const crosshair_turn a = crosshair_turn_of(muldiv(mouse_x - cx, 0x7fff, screen_width));
    const int tip = hud_w(12);
    const int base = hud_w(8);
    const int half_base = hud_w(2);
    // The pointing direction is (sin, -cos), so angle 0 is up. The two base corners lie 2 units to
    // either side along (cos, sin), at right angles to it.
    crosshair_triangle(cx + crosshair_scaled(tip, a.sin), cy - crosshair_scaled(tip, a.cos),
        cx + crosshair_scaled(base, a.sin) + crosshair_scaled(half_base, a.cos),
        cy - crosshair_scaled(base, a.cos) + crosshair_scaled(half_base, a.sin),
        cx + crosshair_scaled(base, a.sin) - crosshair_scaled(half_base, a.cos),
        cy - crosshair_scaled(base, a.cos) - crosshair_scaled(half_base, a.sin));
    hud_target().circle(cx, cy, base, hud_colour(), opaque_alpha);
}

void mouse_flight_pointer_draw()
{
    int mouse_x = 0;
    int mouse_y = 0;
    if (config_mgr.getController() != controller_mouse_flight || iod_on == 0 || !hud_mouse(mouse_x, mouse_y))
        return;
    hud_canvas& canvas = hud_target();
    const int cx = screen_width / 2;
    const int cy = aim_center_y;
    const double dx = mouse_x - cx;
    const double dy = mouse_y - cy;
    const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    // Within 12 units, the ring's radius, only the ring is drawn, as the mouse is too near the
    // centre to show a direction.
    if (d > hud_w(12)) {
        // Angle 0 points down the screen.
        const double turn = std::atan2(dx / screen_width, dy / screen_height) * 32768.0 / std::numbers::pi;
        // The mask turns negative angles into their positive equal: a mouse straight left gives
        // -16384, which becomes 0xC000.
        const crosshair_turn a = crosshair_turn_of(static_cast<int>(turn) & 0xFFFF);
        // The tip moves out one pixel for every 64 of mouse distance: 320 pixels away adds 5.
        const int reach = (d >> 6) + hud_w(16);
        const int base = hud_w(12);
        const int half_base = hud_w(3);
        // Here y adds the cosine, since angle 0 is down; the free-look pointer subtracts it.
        crosshair_triangle(cx + crosshair_scaled(reach, a.sin), cy + crosshair_scaled(reach, a.cos),
            cx + crosshair_scaled(base, a.sin) + crosshair_scaled(half_base, a.cos),
            cy + crosshair_scaled(base, a.cos) - crosshair_scaled(half_base, a.sin),
            cx + crosshair_scaled(base, a.sin) - crosshair_scaled(half_base, a.cos),
            cy + crosshair_scaled(base, a.cos) + crosshair_scaled(half_base, a.sin));
        const hud_pen pen{.argb = hud_colour_argb(), .clip = true};
        canvas.line(pen, mouse_x - hud_w(4), mouse_y, mouse_x + hud_w(4), mouse_y);
        canvas.line(pen, mouse_x, mouse_y - hud_w(5), mouse_x, mouse_y + hud_w(5));
        canvas.circle(mouse_x, mouse_y, hud_w(4), hud_colour(), opaque_alpha);
    }
    canvas.circle(cx, cy, hud_w(12), hud_colour(), opaque_alpha);
}

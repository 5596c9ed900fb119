// Point lights at the near bodies of a region (at most four, reused from frame to frame).
#pragma once

#include <cstdint>

class dvVector;
struct dynamic;

// Renderer point lights of up to four near bodies; -1 until made. They are never deleted.
extern int body_lights[4];
// Red, green and blue of the body lights; the planet drawing reads them too.
extern const int ambient_rgb[3];
extern uint32_t body_light_colour;

// Switches off every body light that exists.
void body_lights_off();
// A slot for a body whose light would stand at eye-relative v: a new or switched-off light, else
// the lit one farthest from the eye when v is nearer. -1 when the body gets none.
int choose_body_light_slot(const dvVector& v);
// Lights the body from the slot: a point light at v, dimmer the more the body's far side faces
// the eye.
void set_body_light(int slot, const dynamic& body, const dvVector& v);

// The muzzle flashes of a region's objects, grouped by picture so that each is bound once a frame.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

class g2d_poly3d_mapped;
struct dynamic;
struct frame3d;
struct region;
struct timed_effect;

inline constexpr int muzzle_flash_kinds = 16;
inline constexpr int muzzle_flash_frames = 16;
// Picture base names by kind: kinds 0 to 3 are numbered pictures of their own ("00.tga" ..).
extern const char* const MUZZLE_FLASH_NAMES[muzzle_flash_kinds];

// A flash as it is drawn this frame: its picture (kind and frame), its eye-relative centre and
// half-axes.
struct MuzzleFlashDraw {
    int kind;
    int frame;
    vec3d centre;
    vec3d a;
    vec3d b;
};

// The picture frame of a flash of the kind at that age: 15 counting down to 0 over 1.5 s for kinds
// 0 to 3, 0 for the others; -1 when the flash is not drawn (older, or a kind outside 0..15).
int muzzle_flash_frame(int kind, int32_t age_ms);
// Where the eye sees the object's flash; false when it is not drawn.
bool muzzle_flash_place(const dynamic& object, const timed_effect& flash, const frame3d& camera,
    MuzzleFlashDraw& out);
void draw_muzzle_flashes(region* r, const frame3d& camera);
// Two opaque white triangles over the corners, textured (0, 0), (1, 0), (1, 1) and (0, 0), (1, 1),
// (0, 1) short of the picture's last texel: the flashes' and the projectiles' quads.
void effect_quad(g2d_poly3d_mapped& batch, const vec3d& c0, const vec3d& c1, const vec3d& c2, const vec3d& c3);

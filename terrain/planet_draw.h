// The planet sphere seen from space: the bodies of a region scene.
#pragma once

struct dynamic;
struct frame3d;

// Draws the body (sphere, textures, clouds) at a level of detail 0..7 in the current view and
// lights; detailed 1 for the few nearest bodies.
void planet_draw(dynamic* body, int level, int detailed);
// The smallest view depth of the body's outer shell for the camera, at least 100; -1 when the
// body has no region item or its textures cannot be prepared.
float planet_shell_near_depth(dynamic* body, int flag, const frame3d& camera);

// The target display's circular scope: where a view-space point lies on it.
#pragma once

struct vec3d;

// Projects a view-space point (x right, y up, z along the view) onto a scope of the radius in
// pixels: the angle off the nose is the distance from the centre, the direction round the nose
// the direction on the scope. False for a point 10 units away or closer and for one off the
// scope's square; (x, y) is the offset from the centre, y up.
bool scope_project(const vec3d& p, int& x, int& y, int radius);

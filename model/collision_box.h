// Whether the collision tests take a mesh as its box rather than its triangles.
#pragma once

#include "model/mesh.h"

// A mesh without materials is drawn by no pass: it stands for a collision hull, tested as its box.
inline bool mesh_box_test(const dvMesh& mesh)
{
    return (mesh.flags & MESH_NO_MATERIALS) != 0;
}

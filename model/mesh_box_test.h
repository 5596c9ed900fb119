// Whether the collision tests take a mesh as its box rather than its triangles.
#pragma once

class dvMesh;

// TODO(stand-in): the model files' two box-test flags of a mesh are not read yet, so every mesh is
// tested by its triangles.
inline bool mesh_box_test(const dvMesh& mesh)
{
    (void)mesh;
    return false;
}

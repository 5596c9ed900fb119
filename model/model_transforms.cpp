// Placing the nodes of a model tree: the local matrix from rotation and position, and every
// node's world matrix (local x node-or-key matrix x parent world) rebuilt with the animation.
#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/mesh_animation.h"

namespace {

// The key matrix between the two current frames, or the node matrix when the node is not
// animated (the root is always placed by its node matrix: its owner moves the whole model).
dvMatrix transforms_node_or_key(const dvModel& node)
{
    if (node.currentAnimation < 0 || node.parent == nullptr || mesh_track_count(*node.mesh) == 0)
        return node.nodeMatrix;
    const dvMatrix* const a = mesh_frame_matrix(*node.mesh, node.keyFrame);
    const dvMatrix* const b = mesh_frame_matrix(*node.mesh, node.nextKeyFrame);
    if (a == nullptr || b == nullptr)
        return node.nodeMatrix;
    dvMatrix key;
    key.lerp(*a, *b, node.frameFraction);
    return key;
}

// The parent's world matrix is passed down the recursion rather than kept on the renderer's
// world stack, so the preload thread can place a tree it has just read without the renderer.
void transforms_update(dvModel& node, float dt, const dvMatrix& parentWorld)
{
    if (node.mesh == nullptr)
        return;
    if (mesh_track_count(*node.mesh) > 0)
        node.advanceAnimation(dt);
    dvMatrix world = parentWorld;
    world *= transforms_node_or_key(node);
    world *= node.localMatrix;
    node.worldMatrix = world;
    for (int i = 0; i < node.childCount; ++i)
        transforms_update(*node.children[i], dt, node.worldMatrix);
    node.computeBoxCorners();
}

dvVector transforms_unit_row(dvVector row)
{
    if (row.lengthSquared() > 0.0f)
        row.normalize();
    return row;
}

void transforms_rebuild_local(dvModel& node)
{
    node.localMatrix.identity();
    node.localMatrix.rotateY(node.rotation.y);
    node.localMatrix.rotateX(node.rotation.x);
    node.localMatrix.rotateZ(node.rotation.z);
    node.localMatrix.setTranslation(node.position);
}

}  // namespace

void dvModel::setRotation(const dvVector& degrees)
{
    rotation = degrees;
    transforms_rebuild_local(*this);
}

void dvModel::setPosition(const dvVector& at)
{
    position = at;
    transforms_rebuild_local(*this);
}

dvVector dvModel::getPosition() const
{
    return position;
}

void dvModel::updateTransforms(float dt)
{
    const dvMatrix identity;
    transforms_update(*this, dt, parent != nullptr ? parent->worldMatrix : identity);
}

void dvModel::computeBoxCorners()
{
    const dvVector x = transforms_unit_row(worldMatrix.getRow0());
    const dvVector y = transforms_unit_row(worldMatrix.getRow1());
    const dvVector z = transforms_unit_row(worldMatrix.getRow2());
    const dvVector origin = worldMatrix.getTranslation();
    dvVector low;
    dvVector high;
    getMeshBounds(low, high);
    const dvVector size = high - low;
    boxCorners[0] = origin + z * low.z + y * low.y + x * low.x;
    boxCorners[1] = boxCorners[0] + x * size.x;
    boxCorners[2] = boxCorners[1] + y * size.y;
    boxCorners[3] = boxCorners[0] + y * size.y;
    for (int i = 0; i < 4; ++i)
        boxCorners[i + 4] = boxCorners[i] + z * size.z;
    topCentre = (boxCorners[4] + boxCorners[6]) * 0.5f;
    boxCentre = (boxCorners[0] + boxCorners[6]) * 0.5f;
}

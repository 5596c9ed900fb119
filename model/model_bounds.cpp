// The boxes of a model tree, computed once after reading, and the search for a node by name.
#include <algorithm>
#include <strings.h>

#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/model_tag.h"

namespace {

dvVector bounds_lowest(const dvVector& a, const dvVector& b)
{
    return dvVector(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}

dvVector bounds_highest(const dvVector& a, const dvVector& b)
{
    return dvVector(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

// Nodes whose mesh name starts with '~' (the viewpoint and other markers) are no part of the
// model's size.
bool bounds_ignored(const dvModel& node)
{
    const char* const name = node.getMeshName();
    return name != nullptr && name[0] == '~';
}

void bounds_widen_by_tags(dvModel& node)
{
    // Only the local box grows; boundsMin and boundsMax, and so the diagonal, stay as they were.
    for (const ModelTag* tag = node.tags; tag != nullptr; tag = tag->next) {
        for (int i = 0; i < tag->pointCount && i < max_tag_points; ++i) {
            node.localBoundsMin = bounds_lowest(node.localBoundsMin, tag->points[i]);
            node.localBoundsMax = bounds_highest(node.localBoundsMax, tag->points[i]);
        }
    }
}

}  // namespace

void dvModel::getBounds(dvVector& min, dvVector& max) const
{
    min = boundsMin;
    max = boundsMax;
}

void dvModel::getMeshBounds(dvVector& min, dvVector& max) const
{
    // Without a mesh the outputs keep what the caller put in them, so the caller must set them
    // beforehand.
    if (mesh == nullptr)
        return;
    min = dvVector(mesh->boxMin[0], mesh->boxMin[1], mesh->boxMin[2]);
    max = dvVector(mesh->boxMax[0], mesh->boxMax[1], mesh->boxMax[2]);
}

// runMin and runMax are one world-space box passed through the whole walk. A hidden node adds
// neither itself nor its children to it, but still gets its tag points and diagonal; a '~' node
// that is not hidden returns with nothing changed.
void dvModel::computeBounds(dvVector& runMin, dvVector& runMax)
{
    if (hidden == 0) {
        if (bounds_ignored(*this))
            return;
        runMin = bounds_lowest(runMin, worldMatrix.transform(boundsMin));
        runMax = bounds_highest(runMax, worldMatrix.transform(boundsMax));
        for (int i = 0; i < childCount; ++i)
            children[i]->computeBounds(runMin, runMax);
        // The children have widened the running box by now, so the box turned back into node space
        // covers them too.
        dvMatrix toNode;
        toNode.inverse(worldMatrix);
        boundsMin = toNode.transform(runMin);
        boundsMax = toNode.transform(runMax);
        // Turning the box back can swap its ends: under a half turn, x from 1 to 3 becomes -1 to
        // -3. The local box sorts them again to -3 and -1, while boundsMin and boundsMax keep the
        // unsorted corners.
        localBoundsMin = bounds_lowest(boundsMin, boundsMax);
        localBoundsMax = bounds_highest(boundsMin, boundsMax);
    }
    bounds_widen_by_tags(*this);
    boundsDiagonal = (boundsMax - boundsMin).length();
}

// The last match in tree order wins: a match below replaces the node's own, and a later child's
// replaces an earlier one's. Null when nothing matches or meshName is null.
dvModel* dvModel::findNode(const char* meshName)
{
    dvModel* found = nullptr;
    const char* const own = getMeshName();
    if (own != nullptr && meshName != nullptr && strcasecmp(own, meshName) == 0)
        found = this;
    for (int i = 0; i < childCount; ++i) {
        dvModel* const below = children[i]->findNode(meshName);
        if (below != nullptr)
            found = below;
    }
    return found;
}

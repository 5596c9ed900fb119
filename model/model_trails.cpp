/*
 * Walks a model tree, hangs a smoke or laser contrail on its TAG_CONTRAIL tags, and later lets go
 * of them. The mode and the node's mesh name decide which sort is made and whether the node takes
 * trails at all. While attached, the tag and its trail point at each other, and the effects
 * manager holds the trail too. Detaching cuts these links and marks the trail as stopping, but
 * does not destroy it.
 */
#include "model/model_trails.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <strings.h>

#include "core/diagnostics.h"
#include "draw/camera_view.h"
#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "model/model_tag.h"

namespace {

// The search is case-sensitive and finds a marker anywhere in the name, unlike the jetpack test,
// which ignores case but looks only at the start.
bool trail_name_has_any(const char* name, std::initializer_list<const char*> markers)
{
    for (const char* marker : markers) {
        if (std::strstr(name, marker) != nullptr)
            return true;
    }
    return false;
}

// The node's mesh name; "" without a mesh.
const char* trail_node_name(const dvModel& node)
{
    const char* const name = node.getMeshName();
    return name != nullptr ? name : "";
}

// Munition parts marked as drives (and not as warheads) glow instead of smoking.
bool trail_node_smokes(const dvModel& node, int mode)
{
    return mode == TRAILS_SMOKE && !trail_name_has_any(trail_node_name(node), {"STS_", "SDM_", "ODS_"});
}

bool trail_node_takes_trails(const dvModel& node, int mode)
{
    return mode != TRAILS_JETPACK || strncasecmp(trail_node_name(node), "jetpack", 7) == 0;
}

dvFastContrail* trail_make(dvModel& node, int mode)
{
    dvFastContrail* trail;
    if (trail_node_smokes(node, mode)) {
        const int flag = trail_name_has_any(trail_node_name(node), {"ATA_", "ATS_"}) ? 0 : 1;
        // The viewer's position is passed by address, not as a copy of its three coordinates.
        trail = new (std::nothrow)
            dvFastSmokeContrail(3, &node, &view_origin.x, &view_origin.y, &view_origin.z, false, flag != 0);
    } else {
        trail = new (std::nothrow) dvFastLaserContrail(&node, &view_origin.x, &view_origin.y, &view_origin.z);
    }
    if (trail == nullptr)
        alloc_failed(".\\dvModel", __LINE__);
    return trail;
}

}  // namespace

void model_attach_trails(dvModel* node, int mode, bool& started)
{
    if (node == nullptr)
        return;
    if (trail_node_takes_trails(*node, mode)) {
        for (ModelTag* tag = node->tags; tag != nullptr; tag = tag->next) {
            if (tag->kind != TAG_CONTRAIL)
                continue;
            // A tag has room for one effect; overwriting the pointer first would leave the old one
            // with no way to reach it from here.
            if (tag->effect != nullptr) {
                effects_manager.destroyEffect(tag->effect);
                tag->effect = nullptr;
            }
            dvFastContrail* const trail = trail_make(*node, mode);
            trail->contrailTag = tag;
            tag->effect = trail;
            effects_manager.addEffect(trail);
            started = true;
        }
    }
    // Children are visited even when this node takes no trails, so a jetpack deeper in the tree is
    // still found. started is never cleared here; the caller sets it to false beforehand.
    for (int i = 0; i < node->getChildCount(); ++i)
        model_attach_trails(node->getChild(i), mode, started);
}

void model_detach_trails(dvModel* node)
{
    if (node == nullptr)
        return;
    for (ModelTag* tag = node->tags; tag != nullptr; tag = tag->next) {
        if (tag->kind != TAG_CONTRAIL || tag->effect == nullptr)
            continue;
        // A contrail tag carries only the trails made here.
        auto* const trail = static_cast<dvFastContrail*>(tag->effect);
        // The trail stays with the effects manager after this, so its pointers into the tree are
        // cleared before the tag forgets it.
        trail->stopping = true;
        trail->model = nullptr;
        trail->contrailTag = nullptr;
        tag->effect = nullptr;
    }
    for (int i = 0; i < node->getChildCount(); ++i)
        model_detach_trails(node->getChild(i));
}

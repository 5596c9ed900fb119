/*
 * Draws the beams between towing objects and what they tow, as thin textured strands from up to
 * eight anchor points on the towed model to the tower. The anchors are found once for each model
 * group by walking its mesh tree, and are kept in the group's bounds. Each frame,
 * draw_tractor_beams goes through the region's objects, asks tractor_beam_alpha how far a jump has
 * faded the beam, and adds two triangles for each strand it shows.
 */
#include "scene/tractor_beams.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/diagnostics.h"
#include "core/random.h"
#include "draw/bitmap_cache.h"
#include "draw/g2d_batch.h"
#include "model/dv_model.h"
#include "core/region_table.h"
#include "model/mesh.h"
#include "objects/dynamic.h"
#include "scene/scene_space.h"
#include "world/anomalies.h"
#include "world/object_groups.h"

namespace {

// Anomaly states of a jump: fading out while it begins, in and out of transit, fading in at
// the far side.
constexpr int32_t jump_fading_out = 2;
constexpr int32_t jump_fading_in = 5;
constexpr int tow_anchor_count = 8;
constexpr float strand_width = 0.025f;
constexpr float beam_texture_edge = 0.998f;

GfxVertex1 beam_vertex(const vec3d& p, uint32_t colour, float u, float v)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), colour, u, v};
}

// The first anchor whose side the point lies beyond: +x, -x, +y, -y, +z, -z, else anchor 6.
void take_anchor_vertex(vec3d anchors[tow_anchor_count], const vec3d& r)
{
    const bool beyond[6] = {anchors[0].x < r.x, anchors[1].x > r.x, anchors[2].y < r.y, anchors[3].y > r.y,
        anchors[4].z < r.z, anchors[5].z > r.z};
    // With no side passed, find gives 6; index 7 is never written and stays at zero. A point fills
    // one anchor only: starting from zeros, (3, 0, 5) becomes the +x anchor and does not count for
    // +z.
    const int k = static_cast<int>(std::find(beyond, beyond + 6, true) - beyond);
    anchors[k] = r;
}

// Children go before the node's own mesh. The order matters, because each vertex is compared with
// the anchors left by those before it.
void gather_anchor_vertices(vec3d anchors[tow_anchor_count], const dvModel& node, const dvMatrix& matrix)
{
    for (int i = 0; i < node.getChildCount(); ++i) {
        if (const dvModel* const child = node.getChild(i)) {
            // The child's vertices in its parent's space.
            dvMatrix carried = child->nodeMatrix;
            carried *= matrix;
            gather_anchor_vertices(anchors, *child, carried);
        }
    }
    const dvMesh* const mesh = node.getMesh();
    if (mesh == nullptr)
        return;
    for (int i = 0; i < mesh->vertexCount; ++i) {
        const MeshFloat3 p = mesh->storedPosition(i);
        // The vertex (1, 2, 3) in model axes becomes (3, -1, 2).
        const dvVector v = matrix.transform(dvVector(p[0], p[1], p[2]));
        // Model axes to world axes.
        take_anchor_vertex(anchors, vec3d{v.z, -v.x, v.y});
    }
}

}  // namespace

// Follows the tow chain upwards from the tower; the first object with an anomaly decides for the
// whole chain. -1 means no beam at all, which differs from a beam faded to 0. The chain must end
// in null, or the walk would not stop.
int tractor_beam_alpha(const dynamic& q)
{
    for (const dynamic* link = &q; link != nullptr; link = link->towed_by) {
        const anomaly* const jump = link->anomaly;
        if (jump == nullptr)
            continue;
        if (jump->state == ANOMALY_IN_TRANSIT || jump->state == ANOMALY_TRANSIT_OVER)
            return -1;
        if (jump->state != jump_fading_out && jump->state != jump_fading_in)
            return 255;
        dvModel* const model = const_cast<dynamic*>(link)->get_model_instance();
        const float p = model != nullptr ? model->effectProgress() : 0.0f;
        // At progress 0.25 a beam fading out has alpha 191 and one fading in 63. Without a model
        // the progress is 0, which gives 255 and 0.
        const float share = jump->state == jump_fading_out ? 1.0f - p : p;
        return std::clamp(static_cast<int>(share * 255.0f), 0, 255);
    }
    return 255;
}

void compute_tow_anchor_points(dynamic& object, const dvModel* node, const dvMatrix* matrix)
{
    object_group* const group = object.model_group;
    // The flag makes this cheap to call every frame: objects sharing a group share one set of
    // anchors. A null node leaves them all at zero and still marks them as done.
    if (group == nullptr || (group->flags & OBJECT_GROUP_ANCHORS_DONE) != 0)
        return;
    if (group->bounds == nullptr) {
        group->bounds = new (std::nothrow) object_group_bounds{};
        if (group->bounds == nullptr)
            alloc_failed("g2d", 2182);
    }
    // The group code computes its bounds again.
    group->flags &= ~(OBJECT_GROUP_BOUNDS_DONE | OBJECT_GROUP_HAS_BOUNDS);
    std::fill(group->bounds->anchors, group->bounds->anchors + tow_anchor_count, vec3d{});
    if (node != nullptr)
        gather_anchor_vertices(group->bounds->anchors, *node, matrix != nullptr ? *matrix : dvMatrix());
    group->flags |= OBJECT_GROUP_ANCHORS_DONE;
}

// The strands are placed by the frame's camera, through eye_relative.
void draw_tractor_beams(region* r, const frame3d&)
{
    Bitmap* const trail = bitmap_load("TBTRAIL.TGA", BITMAP_TYPE_TGA, PIXELS_8888, BITMAP_PURGEABLE);
    if (trail == nullptr)
        return;
    g2d_poly3d_mapped batch;
    batch.setBitmap(trail);
    constexpr float e = beam_texture_edge;
    for (dynamic* q = r->objects; q != nullptr; q = q->next) {
        dynamic* const towed = q->towing;
        // Both links must agree, so a tow recorded on one side only draws no beam.
        if (towed == nullptr || towed->towed_by != q)
            continue;
        const int alpha = tractor_beam_alpha(*q);
        if (alpha < 0)
            continue;
        const uint32_t a = static_cast<uint32_t>(alpha);
        // The fade goes into all four bytes, so colour and alpha sink together: 191 gives
        // 0xBFBFBFBF.
        const uint32_t colour = a << 24 | a << 16 | a << 8 | a;
        // Must run before the bounds are read, since it may be what creates them.
        compute_tow_anchor_points(*towed, towed->get_model_instance(), nullptr);
        if (towed->model_group == nullptr || towed->model_group->bounds == nullptr)
            continue;
        const vec3d tower = eye_relative(q->pos);
        for (const vec3d& anchor : towed->model_group->bounds->anchors) {
            // Half the strands flicker off each frame.
            if ((game_rand() & 1) != 0)
                continue;
            vec3d turned;
            frame3d_rotate(turned, towed->orient, anchor);
            // The anchor is in the model's own space; it is turned with the towed object and moved
            // to its place before being made relative to the eye.
            const vec3d from = eye_relative(vec3d_plus(towed->orient.origin, turned));
            const vec3d d = vec3d_minus(tower, from);
            const vec3d axis = std::fabs(d.y) < std::fabs(d.x) ? vec3d{1.0, 0.0, 0.0} : vec3d{0.0, 1.0, 0.0};
            vec3d w;
            vec3d_cross(w, d, axis);
            vec3d_normalize(w, w);
            // This is half the width: a towed radius of 40 gives 1 to each side, a strand 2 wide.
            vec3d_scale(w, w, towed->radius * strand_width);
            // The two triangles share the diagonal from one edge at the anchor to the other edge
            // at the tower. u runs across the strand, v from the anchor to the tower.
            batch.triangle(beam_vertex(vec3d_minus(from, w), colour, 0, 0), beam_vertex(vec3d_plus(from, w), colour, e, 0),
                beam_vertex(vec3d_plus(tower, w), colour, e, e));
            batch.triangle(beam_vertex(vec3d_minus(from, w), colour, 0, 0), beam_vertex(vec3d_plus(tower, w), colour, e, e),
                beam_vertex(vec3d_minus(tower, w), colour, 0, e));
        }
    }
}

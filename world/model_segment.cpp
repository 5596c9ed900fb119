/*
 * Tests a segment against a tree of object-group nodes. A node moves the segment into its own
 * space, tries to discard it by box, then tests the triangles of a box or of its mesh and hands
 * the moved segment on to its members. The parameter t is shared by reference through the
 * recursion: an accepted hit writes its own parameter there, so later tests refuse anything
 * farther. The same hit overwrites the global collision face and normal, so t and the record have
 * to be written together.
 */
#include "world/model_segment.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/diagnostics.h"
#include "model/collision_box.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "world/collision_record.h"
#include "world/object_groups.h"

namespace {

// An absolute limit on the determinant, which grows with both the triangle's area and the
// segment's length.
constexpr float segment_edge_on = 1e-6f;

// An axis-aligned box in a node's space.
struct segment_box {
    float min[3];
    float max[3];
};

// Corners numbered by bits: x is the maximum for 1, 2, 5, 6, y for 2, 3, 6, 7, z for 4-7.
constexpr int segment_box_triangles[12][3] = {{0, 1, 2}, {0, 2, 3}, {3, 2, 6}, {3, 6, 7}, {1, 5, 6}, {1, 6, 2},
                                              {6, 5, 4}, {7, 6, 4}, {4, 0, 3}, {7, 4, 3}, {1, 0, 4}, {1, 4, 5}};
// The outward normal of each face, two triangles a face: -z, +y, +x, +z, -x, -y.
constexpr float segment_box_normals[6][3] = {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}};

dvVector segment_box_corner(const segment_box& box, int i)
{
    const bool x_max = i == 1 || i == 2 || i == 5 || i == 6;
    const bool y_max = i == 2 || i == 3 || i == 6 || i == 7;
    const bool z_max = i >= 4;
    return dvVector(x_max ? box.max[0] : box.min[0], y_max ? box.max[1] : box.min[1], z_max ? box.max[2] : box.min[2]);
}

segment_box segment_box_of(const dvVector& min, const dvVector& max)
{
    return segment_box{{min.x, min.y, min.z}, {max.x, max.y, max.z}};
}

segment_box segment_box_of(const MeshFloat3& min, const MeshFloat3& max)
{
    return segment_box{{min[0], min[1], min[2]}, {max[0], max[1], max[2]}};
}

segment_box segment_box_widened(const object_group_bounds& bounds, float inflate)
{
    return segment_box{{static_cast<float>(bounds.min.x) - inflate, static_cast<float>(bounds.min.y) - inflate,
                        static_cast<float>(bounds.min.z) - inflate},
                       {static_cast<float>(bounds.max.x) + inflate, static_cast<float>(bounds.max.y) + inflate,
                        static_cast<float>(bounds.max.z) + inflate}};
}

// Both ends lie below the box, or both above it, on some axis.
bool segment_misses_box(const dvVector& a, const dvVector& b, const segment_box& box)
{
    const float ends[2][3] = {{a.x, a.y, a.z}, {b.x, b.y, b.z}};
    for (int axis = 0; axis < 3; ++axis) {
        if (ends[0][axis] < box.min[axis] && ends[1][axis] < box.min[axis])
            return true;
        if (ends[0][axis] > box.max[axis] && ends[1][axis] > box.max[axis])
            return true;
    }
    // This does not prove a hit. In a unit box, (-1, 0.5, 0.5) to (0.5, 3, 0.5) gets here, yet it
    // passes the corner at y = 2.2 where x reaches 0. The exact tests follow.
    return false;
}

// The first box face turned toward the segment that it crosses; faces turned away never count,
// so a segment leaving the box from inside does not hit it.
bool segment_box_hit(const segment_box& box, float& t, const dvVector& a, const dvVector& b)
{
    const dvVector d = b - a;
    for (int k = 0; k < 12; ++k) {
        // Triangles 2k and 2k + 1 share normal k, so the table orders must stay in step.
        const float* const axis = segment_box_normals[k / 2];
        const dvVector n(axis[0], axis[1], axis[2]);
        const float toward = d.dot(n);
        if (toward >= 0.0f)
            continue;
        const dvVector c0 = segment_box_corner(box, segment_box_triangles[k][0]);
        const dvVector c1 = segment_box_corner(box, segment_box_triangles[k][1]);
        const dvVector c2 = segment_box_corner(box, segment_box_triangles[k][2]);
        // The parameter where the segment crosses the face's plane. For a face at x = 1 and a
        // segment from x = 3 to x = -1 this is -2 / -4 = 0.5.
        const float s = n.dot(c2 - a) / toward;
        if (s < 0.0f || (t > 0.0f && s > t))
            continue;
        const dvVector q = a + d * s;
        // The crossing point must lie on the inner side of all three edges. A point exactly on an
        // edge counts, so the diagonal between a face's two triangles leaves no gap.
        if (n.dot((c1 - c2).cross(q - c2)) < 0.0f || n.dot((c0 - c1).cross(q - c1)) < 0.0f
            || n.dot((c2 - c0).cross(q - c0)) < 0.0f)
            continue;
        collision_face = 3 * k;
        t = s;
        collision_normal = n;
        // A line enters a convex box at one point, so no later face can give a nearer entry and
        // the search may stop.
        return true;
    }
    return false;
}

dvVector segment_vertex(const dvMesh& mesh, uint16_t index)
{
    const float* const p = mesh.renderVertices[index].position;
    return dvVector(p[0], p[1], p[2]);
}

// The index list is stored input: every index must name a vertex and every triangle must lie
// inside the list.
bool segment_mesh_sound(const dvMesh& mesh)
{
    // The count is widened before it is multiplied, so a huge stored value cannot overflow int and
    // slip past the size check.
    if (mesh.triangleCount < 0 || static_cast<size_t>(mesh.triangleCount) * 3 > mesh.indices.size())
        return false;
    const size_t corners = static_cast<size_t>(mesh.triangleCount) * 3;
    return std::all_of(mesh.indices.begin(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(corners),
                       [&mesh](uint16_t i) { return i < mesh.renderVertices.size(); });
}

// One normal per triangle, (p1 - p0) x (p2 - p1), made on the node's first test; false when the
// index list is refused (and then for good).
bool segment_face_normals(object_group& node, const dvMesh& mesh)
{
    if ((node.flags & OBJECT_GROUP_MESH_REFUSED) != 0)
        return false;
    if (node.face_normals != nullptr)
        return true;
    if (!segment_mesh_sound(mesh)) {
        // The flag is kept on the node, so a bad list is scanned once and not on each test.
        node.flags |= OBJECT_GROUP_MESH_REFUSED;
        return false;
    }
    // The non-null pointer doubles as the mark that the normals are made, and at least one entry
    // is requested even for an empty mesh.
    node.face_normals = new (std::nothrow) vec3d[static_cast<size_t>(std::max(mesh.triangleCount, 1))];
    if (node.face_normals == nullptr)
        alloc_failed("model_segment.cpp", __LINE__);
    for (int k = 0; k < mesh.triangleCount; ++k) {
        const dvVector p0 = segment_vertex(mesh, mesh.indices[3 * k]);
        const dvVector p1 = segment_vertex(mesh, mesh.indices[3 * k + 1]);
        const dvVector p2 = segment_vertex(mesh, mesh.indices[3 * k + 2]);
        const dvVector n = (p1 - p0).cross(p2 - p1);
        // The normal is not scaled to unit length: legs of 2 and 3 at a right angle give length 6.
        // Mesh hits copy it into the collision record as it is, while box hits record unit
        // normals.
        node.face_normals[k] = vec3d{n.x, n.y, n.z};
    }
    return true;
}

// Every triangle is tested, so t ends at the nearest hit.
bool segment_mesh_hit(object_group& node, const dvMesh& mesh, float& t, const dvVector& a, const dvVector& b)
{
    if (!segment_face_normals(node, mesh))
        return false;
    const dvVector d = b - a;
    bool hit = false;
    for (int k = 0; k < mesh.triangleCount; ++k) {
        const uint16_t* const corner = &mesh.indices[3 * static_cast<size_t>(k)];
        const vec3d& normal = node.face_normals[k];
        // A triangle with a repeated corner, or a zero normal, has no face to hit.
        if (corner[0] == corner[1] || corner[1] == corner[2] || (normal.x == 0.0 && normal.y == 0.0 && normal.z == 0.0))
            continue;
        float s = 0.0f;
        float u = 0.0f;
        float v = 0.0f;
        if (!ray_triangle_hit(a, d, segment_vertex(mesh, corner[0]), segment_vertex(mesh, corner[1]),
                              segment_vertex(mesh, corner[2]), s, u, v))
            continue;
        // Only hits between the segment's ends count. Once t is set, a farther triangle is
        // refused, and one at equal distance replaces the earlier hit.
        if (s < 0.0f || s > 1.0f || (t > 0.0f && s > t))
            continue;
        collision_face = 3 * k;
        t = s;
        collision_normal = dvVector(static_cast<float>(normal.x), static_cast<float>(normal.y),
                                    static_cast<float>(normal.z));
        hit = true;
    }
    return hit;
}

}  // namespace

// Works with weights still multiplied by the determinant, so the one division is left until the
// triangle is known to be hit. The outputs are untouched when it returns false.
bool ray_triangle_hit(const dvVector& o, const dvVector& d, const dvVector& p0, const dvVector& p1,
                      const dvVector& p2, float& t, float& u, float& v)
{
    const dvVector e1 = p1 - p0;
    const dvVector e2 = p2 - p0;
    const dvVector h = d.cross(e2);
    const float det = e1.dot(h);
    if (std::fabs(det) <= segment_edge_on)
        return false;
    const dvVector w = o - p0;
    const float wu = w.dot(h);
    const dvVector q = w.cross(e1);
    const float wv = d.dot(q);
    // The determinant is positive when the ray runs against (p1 - p0) x (p2 - p0) and negative
    // from the other side, where the weights change sign as well and the comparisons are mirrored.
    if (det > 0.0f ? (wu < 0.0f || wu > det || wv < 0.0f || wu + wv > det)
                   : (wu > 0.0f || wu < det || wv > 0.0f || wu + wv < det))
        return false;
    // The parameter may be negative or above 1, so callers check the range. For the triangle
    // (0,0,0), (1,0,0), (0,1,0), o = (0.25, 0.25, 1) and d = (0, 0, -2), det is 2, wu and wv are
    // 0.5 and t is 1 / 2 = 0.5.
    t = e2.dot(q) / det;
    u = wu;
    v = wv;
    return true;
}

bool model_segment_hit(object_group& node, float& t, const dvVector& a, const dvVector& b, bool box_mode,
                       float inflate)
{
    dvModel* const model = node.model;
    if (model == nullptr)
        return false;
    // A null to_local means that the node shares its parent's space. The parameter t is carried
    // over unconverted, as a fraction of the segment in either space.
    const dvVector la = node.to_local != nullptr ? node.to_local->transform(a) : a;
    const dvVector lb = node.to_local != nullptr ? node.to_local->transform(b) : b;
    if ((node.flags & OBJECT_GROUP_BOUNDS_DONE) == 0)
        node.compute_bounds(model->nodeMatrix);

    // Without group bounds, box mode falls back on the model's and mesh's own boxes, which inflate
    // does not widen.
    const bool group_box = box_mode && (node.flags & OBJECT_GROUP_HAS_BOUNDS) != 0 && node.bounds != nullptr;
    bool own_missed = false;
    if (group_box) {
        if (segment_misses_box(la, lb, segment_box_widened(*node.bounds, inflate)))
            return false;
    } else {
        // Missing the model's own box rules out this node's mesh alone; members may lie outside it
        // and are still tested below.
        own_missed = segment_misses_box(la, lb, segment_box_of(model->boundsMin, model->boundsMax));
    }

    bool hit = false;
    const dvMesh* const mesh = own_missed ? nullptr : model->getMesh();
    if (mesh != nullptr && mesh->triangleCount > 2) {
        const segment_box mesh_box =
            group_box ? segment_box_widened(*node.bounds, inflate) : segment_box_of(mesh->boxMin, mesh->boxMax);
        if (!segment_misses_box(la, lb, mesh_box)) {
            if (box_mode || mesh_box_test(*mesh))
                hit = segment_box_hit(mesh_box, t, la, lb);
            else
                hit = segment_mesh_hit(node, *mesh, t, la, lb);
        }
    }
    if (box_mode)
        return hit;
    // The smaller count is used, so the walk stays within both the model's children and the node's
    // members.
    const int members = std::min(static_cast<int>(model->getChildCount()), static_cast<int>(node.member_count));
    for (int j = 0; node.members != nullptr && j < members; ++j) {
        // The members' parent space is this node's space, so they get la and lb, not a and b. All
        // of them are visited, since a later one may be nearer.
        if (node.members[j] != nullptr && model_segment_hit(*node.members[j], t, la, lb, false, 0.0f))
            hit = true;
    }
    return hit;
}

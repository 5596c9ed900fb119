// Segment tests against model trees: the axis orders, the ray/triangle test, box and mesh tests
// of a node and its members, and the swept test of one object against another's model.
#include <gtest/gtest.h>

#include <memory>

#include "model/mesh.h"
#include "objects/dynamic.h"
#include "support/collision_meshes.h"
#include "world/collision.h"
#include "world/collision_record.h"
#include "world/model_segment.h"

namespace {

using test_support::CollisionTree;

// A unit box (-1..1 on every axis) as a one-node group, freed with the fixture.
class GeometryBoxGroup {
public:
    GeometryBoxGroup() : model_(test_support::box_model(dvVector(-1, -1, -1), dvVector(1, 1, 1)))
    {
        group_.model = model_.get();
    }
    GeometryBoxGroup(const GeometryBoxGroup&) = delete;
    GeometryBoxGroup& operator=(const GeometryBoxGroup&) = delete;
    ~GeometryBoxGroup()
    {
        test_support::free_collision_caches(group_);
    }

    object_group& group() { return group_; }
    dvMesh& mesh() { return *model_->mesh; }

private:
    std::unique_ptr<dvModel> model_;
    object_group group_;
};

void expect_vector(const dvVector& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

// World (x forward, y left, z up) to engine (x right, y up, z forward) and back, through an
// object's rotation: an object turned to face +y sees a point to its +y as straight ahead.
TEST(CollisionGeometryTest, WorldAndModelAxesConvertThroughTheObjectsFrame)
{
    expect_vector(engine_axes(vec3d{1.0, 2.0, 3.0}), -2.0f, 3.0f, 1.0f);
    const vec3d back = world_axes(dvVector(-2.0f, 3.0f, 1.0f));
    EXPECT_DOUBLE_EQ(back.x, 1.0);
    EXPECT_DOUBLE_EQ(back.y, 2.0);
    EXPECT_DOUBLE_EQ(back.z, 3.0);

    frame3d facing_y{};
    frame3d_identity(facing_y);
    frame3d_set_column(facing_y, 0, 0.0, 1.0, 0.0);
    frame3d_set_column(facing_y, 1, -1.0, 0.0, 0.0);
    const dvVector ahead = to_model_space(facing_y, vec3d{0.0, 5.0, 0.0});
    expect_vector(ahead, 0.0f, 0.0f, 5.0f);
    const dvVector left_and_up = to_model_space(facing_y, vec3d{-2.0, 0.0, 1.0});
    expect_vector(left_and_up, -2.0f, 1.0f, 0.0f);
    const vec3d round_trip = from_model_space(facing_y, left_and_up);
    EXPECT_NEAR(round_trip.x, -2.0, 1e-6);
    EXPECT_NEAR(round_trip.y, 0.0, 1e-6);
    EXPECT_NEAR(round_trip.z, 1.0, 1e-6);
}

TEST(CollisionGeometryTest, RayMeetsATriangleFromEitherSideOnly)
{
    const dvVector p0(0, 0, 0);
    const dvVector p1(2, 0, 0);
    const dvVector p2(0, 2, 0);
    struct Case {
        const char* what;
        dvVector origin;
        dvVector direction;
        bool hit;
        float t;
    };
    const Case cases[] = {
        {"from the front", dvVector(0.5f, 0.5f, 4), dvVector(0, 0, -2), true, 2.0f},
        {"from behind", dvVector(0.5f, 0.5f, -4), dvVector(0, 0, 1), true, 4.0f},
        {"beside it", dvVector(1.5f, 1.5f, 4), dvVector(0, 0, -1), false, 0.0f},
        {"edge-on", dvVector(-1, 0.5f, 0), dvVector(1, 0, 0), false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float t = -1.0f;
        float u = 0.0f;
        float v = 0.0f;
        EXPECT_EQ(ray_triangle_hit(c.origin, c.direction, p0, p1, p2, t, u, v), c.hit);
        if (c.hit) {
            EXPECT_FLOAT_EQ(t, c.t);
        }
    }
    float t = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    // A triangle with all corners on a line has no face.
    EXPECT_FALSE(ray_triangle_hit(dvVector(1, 0, 4), dvVector(0, 0, -1), p0, p1, dvVector(4, 0, 0), t, u, v));
}

// Box mode tests the box's faces turned toward the segment: entering from outside hits the near
// face, leaving from inside hits nothing.
TEST(CollisionGeometryTest, BoxModeHitsOnlyFacesTurnedTowardTheSegment)
{
    GeometryBoxGroup box;
    struct Case {
        const char* what;
        dvVector a;
        dvVector b;
        bool hit;
        float t;
        dvVector normal;
    };
    const Case cases[] = {
        {"down through the top", dvVector(0, 5, 0), dvVector(0, -5, 0), true, 0.4f, dvVector(0, 1, 0)},
        {"along +x into the -x face", dvVector(-3, 0, 0), dvVector(1, 0, 0), true, 0.5f, dvVector(-1, 0, 0)},
        {"out of the box from inside", dvVector(0, 0, 0), dvVector(0, 0, 5), false, 0.0f, dvVector()},
        {"past the box", dvVector(3, 5, 0), dvVector(3, -5, 0), false, 0.0f, dvVector()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float t = 0.0f;
        collision_face = -1;
        EXPECT_EQ(model_segment_hit(box.group(), t, c.a, c.b, true, 0.0f), c.hit);
        if (!c.hit)
            continue;
        EXPECT_FLOAT_EQ(t, c.t);
        expect_vector(collision_normal, c.normal.x, c.normal.y, c.normal.z);
        EXPECT_GE(collision_face, 0);
    }
    // Inflating the box brings a segment that passes beside it onto its face.
    float t = 0.0f;
    EXPECT_TRUE(model_segment_hit(box.group(), t, dvVector(1.5f, 5, 0), dvVector(1.5f, -5, 0), true, 1.0f));
}

// A mesh without materials (either flag) is tested as its box even outside box mode: a segment
// leaving it from inside meets no face turned toward it, where the triangles would be hit.
TEST(CollisionGeometryTest, AMeshWithoutMaterialsIsTestedAsItsBox)
{
    const struct {
        uint32_t flags;
        bool hit;
    } cases[] = {{0, true}, {0x8, false}, {0x10, false}, {MESH_NO_MATERIALS, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        GeometryBoxGroup box;
        box.mesh().flags = c.flags;
        float t = 0.0f;
        EXPECT_EQ(model_segment_hit(box.group(), t, dvVector(0.2f, 0.3f, 0), dvVector(0.2f, 0.3f, 5), false, 0.0f),
                  c.hit);
    }
}

// The mesh test takes the nearest triangle along the segment, up to its very end.
TEST(CollisionGeometryTest, MeshHitsTheNearestFaceUpToTheSegmentsEnd)
{
    GeometryBoxGroup box;
    float t = 0.0f;
    collision_face = -1;
    ASSERT_TRUE(model_segment_hit(box.group(), t, dvVector(0.2f, 0.3f, -5), dvVector(0.2f, 0.3f, 5), false, 0.0f));
    EXPECT_FLOAT_EQ(t, 0.4f);
    // The -z face's normal, not normalised.
    EXPECT_LT(collision_normal.z, 0.0f);
    EXPECT_FLOAT_EQ(collision_normal.x, 0.0f);

    t = 0.0f;
    EXPECT_TRUE(model_segment_hit(box.group(), t, dvVector(0.2f, 0.3f, -5), dvVector(0.2f, 0.3f, -1), false, 0.0f));
    EXPECT_FLOAT_EQ(t, 1.0f);
    // A limit nearer than the face keeps the hit from being taken.
    t = 0.3f;
    EXPECT_FALSE(model_segment_hit(box.group(), t, dvVector(0.2f, 0.3f, -5), dvVector(0.2f, 0.3f, 5), false, 0.0f));
}

// A segment outside the root's own box still reaches the member behind its to_local matrix.
TEST(CollisionGeometryTest, MembersAreTestedWhenTheirParentsBoxIsMissed)
{
    dvMatrix placement;
    placement.setTranslation(dvVector(10, 0, 0));
    CollisionTree tree(dvVector(-1, -1, -1), dvVector(1, 1, 1), dvVector(-1, -1, -1), dvVector(1, 1, 1), placement);
    // Box mode answers from the group's box, which holds the member, and descends no further.
    float t = 0.0f;
    ASSERT_TRUE(model_segment_hit(tree.root(), t, dvVector(10, 5, 0), dvVector(10, -5, 0), true, 0.0f));
    EXPECT_FLOAT_EQ(t, 0.4f);
    EXPECT_EQ(tree.member().face_normals, nullptr);

    t = 0.0f;
    collision_face = -1;
    ASSERT_TRUE(model_segment_hit(tree.root(), t, dvVector(10, 5, 0), dvVector(10, -5, 0), false, 0.0f));
    EXPECT_FLOAT_EQ(t, 0.4f);
    EXPECT_GT(collision_normal.y, 0.0f);
    EXPECT_EQ(tree.root().face_normals, nullptr);
    EXPECT_NE(tree.member().face_normals, nullptr);
    // Beside the member, nothing.
    t = 0.0f;
    EXPECT_FALSE(model_segment_hit(tree.root(), t, dvVector(13, 5, 0), dvVector(13, -5, 0), false, 0.0f));
}

// Index lists are stored input: one that points past the vertices, or a triangle count past the
// list, is refused before anything is read through it, and stays refused.
TEST(CollisionGeometryTest, ABadIndexListIsRefused)
{
    struct Case {
        const char* what;
        void (*spoil)(dvMesh&);
    };
    const Case cases[] = {
        {"index past the vertices", [](dvMesh& m) { m.indices[5] = 8; }},
        {"count past the list", [](dvMesh& m) { m.triangleCount = 13; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeometryBoxGroup box;
        c.spoil(box.mesh());
        float t = 0.0f;
        EXPECT_FALSE(model_segment_hit(box.group(), t, dvVector(0, 5, 0), dvVector(0, -5, 0), false, 0.0f));
        EXPECT_EQ(box.group().face_normals, nullptr);
        EXPECT_NE(box.group().flags & OBJECT_GROUP_MESH_REFUSED, 0);
    }
}

// Triangles with a repeated corner, or with every corner on one line, have no face to hit, even
// for a segment through their corners.
TEST(CollisionGeometryTest, DegenerateTrianglesAreNeverHit)
{
    GeometryBoxGroup box;
    dvMesh& mesh = box.mesh();
    // Vertex 2 moves onto the edge from vertex 3 to vertex 7, so (3, 2, 7) lies on a line.
    mesh.renderVertices[2].position[0] = -1.0f;
    mesh.renderVertices[2].position[2] = 0.0f;
    mesh.indices = {3, 3, 6, 3, 6, 6, 3, 2, 7};
    mesh.triangleCount = 3;
    float t = 0.0f;
    EXPECT_FALSE(model_segment_hit(box.group(), t, dvVector(-1, 5, -1), dvVector(-1, -5, 1), false, 0.0f));
    EXPECT_FALSE(model_segment_hit(box.group(), t, dvVector(-5, 1, 0), dvVector(5, 1, 0), false, 0.0f));
}

// The swept test in world axes: the hit point comes back as a world position of the target.
TEST(CollisionGeometryTest, SweptPathHitsTheTargetsModelInWorldAxes)
{
    GeometryBoxGroup box;
    dynamic target;
    target.model_group = &box.group();
    target.radius = 2.0f;
    target.pos = target.sweep_from = target.prev_pos = vec3d{100.0, 0.0, 0.0};
    dynamic_motion bolt;
    bolt.radius = 0.1f;
    bolt.sweep_from = vec3d{90.0, 0.0, 0.0};
    bolt.prev_pos = vec3d{110.0, 0.0, 0.0};
    ASSERT_TRUE(object_sweep_hit(target, bolt, target.sweep_from, true, false, 0.0f));
    EXPECT_NEAR(collision_point.x, 99.0, 1e-4);
    EXPECT_NEAR(collision_point.y, 0.0, 1e-4);

    // Standing still never hits; a target below a radius of 1 is met by any inexact test.
    bolt.prev_pos = bolt.sweep_from;
    EXPECT_FALSE(object_sweep_hit(target, bolt, target.sweep_from, false, false, 0.0f));
    target.radius = 0.5f;
    collision_point = vec3d{};
    EXPECT_TRUE(object_sweep_hit(target, bolt, target.sweep_from, false, false, 0.0f));
    EXPECT_DOUBLE_EQ(collision_point.x, 0.0);
}

// In box mode a face beyond the path's end is found but not taken.
TEST(CollisionGeometryTest, BoxFaceBeyondThePathsEndIsNoHit)
{
    GeometryBoxGroup box;
    dynamic target;
    target.model_group = &box.group();
    target.radius = 2.0f;
    dynamic_motion probe;
    probe.flags = DYN_FLAG_LIGHT;
    probe.sweep_from = vec3d{-3.0, 0.0, 0.0};
    struct Case {
        double end_x;
        bool hit;
    };
    for (const Case c : {Case{-1.0, true}, Case{-1.2, false}}) {
        SCOPED_TRACE(c.end_x);
        probe.prev_pos = vec3d{c.end_x, 0.0, 0.0};
        EXPECT_EQ(object_sweep_hit(target, probe, target.sweep_from, true, true, 0.0f), c.hit);
    }
}

}  // namespace

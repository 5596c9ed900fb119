// The aim ray finds through the object pass's grid the object the walk over the whole region list
// finds, over random worlds: objects of many sizes on a lattice (many equally far from a ray's
// start, some sharing a place), far outliers, stowed objects, rays short and long from the objects,
// along the lattice, aimed near others or anywhere, along directions of about a unit's length.
#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ai/aim_ray.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "support/collision_meshes.h"
#include "support/on_foot_world.h"
#include "world/object_groups.h"
#include "world/region_index.h"

namespace on_foot_test {
namespace {

// Below a radius of 1 a ray meets an object once it passes within the radius; from 1 on it must
// also meet the object's box, which reaches nearly as far.
constexpr float aim_sizes[] = {0.5f, 2.0f, 12.0f, 60.0f, 400.0f};
constexpr float aim_box_share = 0.7f;
// Rays end within a lattice step, or 30 steps out, or reach as far as a person's aim on a surface
// and in space.
constexpr double aim_short_steps = 0.4;
constexpr double aim_long_steps = 30.0;
constexpr double aim_surface_reach = 10000.0;
constexpr double aim_space_reach = 1000000.0;
constexpr int aim_objects = 400;
constexpr int aim_rays = 400;

struct aim_world {
    const char* name;
    bool in_space;
    double step;        // of the lattice the places lie on
    bool moved;         // after the grid is filed, a share of the objects jump and change size, filed again
    bool stray;         // one object lies at a place that is not a number
    double slack;       // directions are up to this share longer or shorter than normalized
    std::size_t sizes;  // objects take the first this many of the sizes
};

const aim_world aim_worlds[] = {
    {"a crowded surface", false, 8.0, false, false, 0.0, std::size(aim_sizes)},
    {"a wide space", true, 3000.0, false, false, 0.0, std::size(aim_sizes)},
    {"objects moved and grew after the grid was filed", true, 40.0, true, false, 0.0, std::size(aim_sizes)},
    {"an object at a place that is not a number", false, 40.0, false, true, 0.0, std::size(aim_sizes)},
    {"small objects, directions not quite a unit long", false, 8.0, false, false, 0.01, 1},
};

struct aim_cast {
    dynamic* person;
    vec3d from;
    vec3d direction;
    double length;
};

class AimRayTest : public testing::Test, protected OnFootWorld {
protected:
    AimRayTest()
    {
        for (const float size : aim_sizes) {
            const float half = size * aim_box_share;
            const std::string name = "AIMBOX" + std::to_string(groups_.size()) + ".3D";
            const dvVector low(-half, -half, -half);
            const dvVector high(half, half, half);
            object_group* const group = kit.group(name, size, test_support::box_model(low, high));
            group->flags |= OBJECT_GROUP_KEEP;
            groups_.push_back(group);
        }
    }
    ~AimRayTest() override { pass_region_index.close(); }

    vec3d lattice_place(double step)
    {
        std::uniform_int_distribution<int> lattice(-12, 12);
        std::uniform_int_distribution<int> share(0, 39);
        // One in 40 lies far out, beyond the grid's spread.
        const double at = share(random_) == 0 ? step * 2000.0 : step;
        return vec3d{lattice(random_) * at, lattice(random_) * at, lattice(random_) * at};
    }

    void give_size(dynamic& object, const aim_world& world)
    {
        const std::size_t k = pick(world.sizes);
        object.radius = aim_sizes[k];
        object.model_group = groups_[k];
    }

    void fill(region* where, const aim_world& world)
    {
        std::uniform_int_distribution<int> share(0, 9);
        for (int i = 0; i < aim_objects; ++i) {
            // One in ten shares the place of an object made before it.
            const bool shared = !objects_.empty() && share(random_) == 0;
            const vec3d at = shared ? objects_[pick(objects_.size())]->pos : lattice_place(world.step);
            dynamic* const object = where->create_object(OF_NONE, at, {at.x + 1.0, at.y, at.z});
            object->pos = at;
            object->sweep_from = at;
            frame3d_identity(object->orient);
            object->status = share(random_) == 0 ? STATUS_STOWED : STATUS_ACTIVE;
            give_size(*object, world);
            objects_.push_back(object);
        }
        if (world.stray) {
            // Small and active, so that it passes every ray's test.
            dynamic& stray = *objects_[pick(objects_.size())];
            stray.pos.y = std::numeric_limits<double>::quiet_NaN();
            stray.status = STATUS_ACTIVE;
            stray.radius = aim_sizes[0];
        }
    }

    // A share of the objects jump and some grow, each filed again as the pass does after its update.
    void move_some(const aim_world& world)
    {
        std::uniform_int_distribution<int> share(0, 3);
        for (dynamic* object : objects_) {
            if (share(random_) != 0)
                continue;
            object->pos = lattice_place(world.step);
            object->sweep_from = object->pos;
            give_size(*object, world);
            pass_region_index.moved(*object);
        }
    }

    std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }

    // From an object or near it; along the lattice, toward another object (near enough to meet
    // it, or not), or anywhere. Normalized as the game does, so not always exactly a unit long.
    aim_cast random_cast(const aim_world& world)
    {
        const double step = world.step;
        const double lengths[] = {aim_short_steps * step, aim_long_steps * step, aim_surface_reach, aim_space_reach};
        std::uniform_int_distribution<int> kind(0, 3);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        aim_cast cast{objects_[pick(objects_.size())], {}, {}, lengths[pick(std::size(lengths))]};
        cast.from = cast.person->pos;
        // One in four starts beside the object rather than at its centre.
        if (kind(random_) == 0)
            cast.from = vec3d{cast.from.x + unit(random_), cast.from.y + unit(random_), cast.from.z + unit(random_)};
        vec3d along;
        switch (kind(random_)) {
        case 0: {
            const double sign = pick(2) == 0 ? 1.0 : -1.0;
            const std::size_t axis = pick(3);
            along = axis == 0 ? vec3d{sign, 0.0, 0.0} : axis == 1 ? vec3d{0.0, sign, 0.0} : vec3d{0.0, 0.0, sign};
            break;
        }
        case 1:
        case 2: {
            const dynamic& other = *objects_[pick(objects_.size())];
            const double off = other.radius * 1.5;
            vec3d_sub(along, other.pos, cast.from);
            along = vec3d{along.x + off * unit(random_), along.y + off * unit(random_), along.z + off * unit(random_)};
            break;
        }
        default:
            along = vec3d{unit(random_), unit(random_), unit(random_)};
            break;
        }
        vec3d_normalize(cast.direction, along);
        const double scale = 1.0 + world.slack * unit(random_);
        cast.direction = vec3d{cast.direction.x * scale, cast.direction.y * scale, cast.direction.z * scale};
        return cast;
    }

    std::vector<dynamic*> hits(const std::vector<aim_cast>& casts) const
    {
        std::vector<dynamic*> found;
        for (const aim_cast& c : casts)
            found.push_back(aim_ray_hit(*c.person, c.from, c.direction, c.length));
        return found;
    }

    std::mt19937 random_{20261217};
    std::vector<object_group*> groups_;
    std::vector<dynamic*> objects_;
};

TEST_F(AimRayTest, TheGridFindsWhatTheWholeListFinds)
{
    for (const aim_world& world : aim_worlds) {
        SCOPED_TRACE(world.name);
        region* const where = world.in_space ? space : terra;
        test_support::free_region_objects(where);
        objects_.clear();
        fill(where, world);
        std::vector<aim_cast> casts;
        for (int i = 0; i < aim_rays; ++i)
            casts.push_back(random_cast(world));
        pass_region_index.open(*where);
        if (world.moved) {
            // A first cast files the grid, as the pass's first search does.
            hits({casts.front()});
            move_some(world);
        }
        const std::vector<dynamic*> through_grid = hits(casts);
        pass_region_index.close();
        const std::vector<dynamic*> through_list = hits(casts);
        int met = 0;
        for (std::size_t i = 0; i < casts.size(); ++i) {
            EXPECT_EQ(through_grid[i], through_list[i]) << "ray " << i << " of length " << casts[i].length;
            met += through_list[i] != nullptr ? 1 : 0;
        }
        // Enough rays meet something for the comparison to tell.
        EXPECT_GT(met, aim_rays / 8);
    }
}

}  // namespace
}  // namespace on_foot_test

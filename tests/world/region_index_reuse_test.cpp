// The object pass's grid kept from one pass to the next: what moved between the passes, or joined
// the list, is found where it is now.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "collision_fixture.h"
#include "core/region_table.h"
#include "world/region_index.h"

namespace collision_test {
namespace {

// Every object whose hull lies within the reach of the centre.
class reach_search final : public region_search {
public:
    explicit reach_search(double reach) : reach_(reach) {}

    double reach() const override { return reach_; }
    void visit(dynamic& object, int) override { met_.push_back(&object); }

    std::vector<dynamic*> within(const vec3d& centre) const
    {
        std::vector<dynamic*> found;
        for (dynamic* o : met_) {
            if (reuse_hull_distance(*o, centre) <= reach_)
                found.push_back(o);
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

    static double reuse_hull_distance(const dynamic& o, const vec3d& centre)
    {
        const double dx = o.pos.x - centre.x;
        const double dy = o.pos.y - centre.y;
        const double dz = o.pos.z - centre.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz) - o.radius;
    }

private:
    double reach_;
    std::vector<dynamic*> met_;
};

// What happens to the region between the two passes.
struct reuse_case {
    const char* name;
    bool move_half;  // every other object jumps across the region, with no pass to file it
    bool add_one;    // a craft joins the list
};

const reuse_case reuse_cases[] = {
    {"objects moved between the passes", true, false},
    {"a craft joined the list", false, true},
};

constexpr double reuse_spread = 20000.0;
constexpr double reuse_reach = 1500.0;

class RegionIndexReuseTest : public CollisionFixture {
protected:
    void TearDown() override
    {
        pass_region_index.close();
        CollisionFixture::TearDown();
    }

    vec3d somewhere()
    {
        std::uniform_real_distribution<double> at(-0.5 * reuse_spread, 0.5 * reuse_spread);
        return vec3d{at(random_), at(random_), at(random_)};
    }

    // A pass that files the grid with a first search.
    void first_pass()
    {
        pass_region_index.open(*sol_);
        reach_search searcher(reuse_reach);
        search_region_objects(*sol_, vec3d{}, searcher);
        pass_region_index.close();
    }

    void expect_found_as_listed()
    {
        pass_region_index.open(*sol_);
        for (int i = 0; i < 50; ++i) {
            const vec3d centre = somewhere();
            reach_search through_grid(reuse_reach);
            search_region_objects(*sol_, centre, through_grid);
            std::vector<dynamic*> expected;
            for (dynamic* o = sol_->objects; o != nullptr; o = o->next) {
                if (reach_search::reuse_hull_distance(*o, centre) <= reuse_reach)
                    expected.push_back(o);
            }
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(through_grid.within(centre), expected) << "search " << i;
        }
        pass_region_index.close();
    }

    std::mt19937 random_{66};
};

TEST_F(RegionIndexReuseTest, FindsObjectsWhereTheyAreAtTheNextPass)
{
    for (const reuse_case& c : reuse_cases) {
        SCOPED_TRACE(c.name);
        sol_->free_lists();
        std::vector<dynamic*> made;
        for (int i = 0; i < 300; ++i)
            made.push_back(make(i % 3 == 0 ? col_rock : col_fighter, somewhere()));
        first_pass();
        for (std::size_t i = 0; c.move_half && i < made.size(); i += 2)
            made[i]->pos = somewhere();
        if (c.add_one)
            make(col_fighter, somewhere());
        expect_found_as_listed();
    }
}

}  // namespace
}  // namespace collision_test

// The collision pass's broad phase against the one it replaced, over random worlds of many
// shapes: both must offer every object the same partners that any test can reach, in the same list
// order, and a light projectile the same objects its box overlaps, also after responses moved some
// paths, and frame after frame as the boxes kept from the frame before are filed again, or carried
// to new ranks when objects left the list or joined it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "collision_fixture.h"
#include "collision_reference_boxes.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "world/collision_sweep_boxes.h"

namespace collision_test {
namespace {

struct broad_world {
    const char* name;
    int objects;
    double spread[3];     // objects lie uniformly in this box round the origin
    double long_share;    // share of objects whose path this frame is long
    double long_path;     // how long a long path may be
    int stragglers;       // objects far from all others
    float mines;
};

const broad_world broad_worlds[] = {
    {"a battle cloud", 400, {4000.0, 4000.0, 4000.0}, 0.1, 5000.0, 0, 0.0f},
    {"a flat field with mines", 400, {20000.0, 20000.0, 0.0}, 0.05, 2000.0, 0, 500.0f},
    {"a line", 300, {30000.0, 0.0, 0.0}, 0.05, 3000.0, 0, 0.0f},
    {"all at one point", 120, {0.0, 0.0, 0.0}, 0.0, 0.0, 0, 0.0f},
    {"a tight swarm with far stragglers", 300, {2000.0, 2000.0, 2000.0}, 0.02, 1000.0, 10, 0.0f},
    {"missiles on very long paths", 300, {10000.0, 10000.0, 10000.0}, 0.3, 100000.0, 0, 500.0f},
};

const int16_t broad_types[] = {col_fighter, col_station, col_missile, col_mine, col_rock,
                               col_person,  col_civil,   col_grenade, col_dart};

// What changes in the world between one frame's build and the next, to a share of the objects.
enum class change_kind {
    carry,       // carried on by `amount`
    long_path,   // swept along a long path this frame
    short_path,  // swept along a short one
    status,      // stop or start counting for the pass, or change their mark
    list,        // moved to the end of the list, and as many objects join it
    leave,       // leave the list and are freed
    join,        // a new object joins the list after each
    gather,      // carried to one place
    mines,       // the mines reach `amount` farther
};

struct frame_change {
    const char* name;
    change_kind kind;
    double share;
    double amount;
};

const frame_change frame_changes[] = {
    {"nothing moves", change_kind::carry, 0.0, 0.0},
    {"a few drift a little", change_kind::carry, 0.1, 2.0},
    {"many move far", change_kind::carry, 0.5, 3000.0},
    {"some take long paths", change_kind::long_path, 0.1, 0.0},
    {"long paths end", change_kind::short_path, 0.3, 0.0},
    {"marks and states change", change_kind::status, 0.05, 0.0},
    {"the list is edited", change_kind::list, 0.02, 0.0},
    {"some leave the list", change_kind::leave, 0.05, 0.0},
    {"some join among the others", change_kind::join, 0.05, 0.0},
    {"many leave the list", change_kind::leave, 0.3, 0.0},
    {"a crowd gathers", change_kind::gather, 0.3, 0.0},
    {"the mines reach farther", change_kind::mines, 0.0, 100.0},
};

class BroadPhaseTest : public CollisionFixture {
protected:
    double uniform(double half)
    {
        return half == 0.0 ? 0.0 : std::uniform_real_distribution<double>(-half, half)(random_);
    }
    bool chance(double share) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < share; }

    vec3d somewhere(const double (&spread)[3])
    {
        return vec3d{uniform(0.5 * spread[0]), uniform(0.5 * spread[1]), uniform(0.5 * spread[2])};
    }

    vec3d path_offset(double length) { return vec3d{uniform(length), uniform(length), uniform(length)}; }

    // Objects of every kind; most take part in the pass, some are stowed, some destroyed.
    void populate(const broad_world& w)
    {
        for (int i = 0; i < w.objects + w.stragglers; ++i) {
            const bool straggler = i >= w.objects;
            vec3d at = somewhere(w.spread);
            if (straggler)
                at.x += 1.0e7 * (i % 2 == 0 ? 1.0 : -1.0);
            add_object(w, at);
        }
    }

    void add_object(const broad_world& w, const vec3d& at)
    {
        const int16_t type = broad_types[std::uniform_int_distribution<int>(0, static_cast<int>(std::size(broad_types)) - 1)(random_)];
        dynamic* const o = make(type, at);
        vec3d step = path_offset(chance(w.long_share) ? w.long_path : 30.0);
        vec3d_sub(o->sweep_from, at, step);
        set_status(*o, chance(0.9) ? STATUS_ACTIVE : (chance(0.5) ? int8_t{0} : int8_t{1}));
    }

    void set_status(dynamic& o, int8_t status)
    {
        o.status = status;
        const bool marked = o.status <= 0 && chance(0.9);
        o.coll_flags = static_cast<uint8_t>(marked ? COLL_COLLIDABLE : 0);
    }

    // Both ends of the path move by the offset, as a frame's motion carries an object on.
    static void carry(dynamic& o, const vec3d& offset)
    {
        vec3d_add_assign(o.sweep_from, offset);
        vec3d_add_assign(o.prev_pos, offset);
        o.pos = o.prev_pos;
    }

    // Responses set craft back along their paths; only their boxes are filed again.
    void set_back_some(const broad_world& w)
    {
        for (dynamic* o = sol_->objects; o != nullptr; o = o->next) {
            if ((o->coll_flags & COLL_COLLIDABLE) != 0 && chance(0.1)) {
                vec3d_sub(o->sweep_from, o->prev_pos, path_offset(chance(0.3) ? w.long_path + 1000.0 : 500.0));
                boxes_.refile(*o);
            }
        }
    }

    void change(const frame_change& f, const broad_world& w, const vec3d& crowd, dynamic& o)
    {
        vec3d offset;
        switch (f.kind) {
        case change_kind::carry:
            carry(o, path_offset(f.amount));
            break;
        case change_kind::long_path:
        case change_kind::short_path:
            vec3d_sub(o.sweep_from, o.prev_pos, path_offset(f.kind == change_kind::long_path ? w.long_path : 30.0));
            break;
        case change_kind::status:
            set_status(o, chance(0.5) ? STATUS_ACTIVE : STATUS_STOWED);
            break;
        case change_kind::list:
            sol_->remove_object(&o, false);
            sol_->insert_object(&o, nullptr);
            add_object(w, somewhere(w.spread));
            break;
        case change_kind::leave:
            sol_->remove_object(&o, false);
            o.free_parts(false);
            dynamic_release(&o);
            break;
        case change_kind::join: {
            add_object(w, somewhere(w.spread));
            dynamic* const joined = last_listed();
            sol_->remove_object(joined, false);
            sol_->insert_object(joined, &o);
            break;
        }
        case change_kind::gather:
            carry(o, vec3d_sub(offset, crowd, o.prev_pos));
            break;
        case change_kind::mines:
            break;
        }
    }

    dynamic* last_listed() const
    {
        dynamic* last = sol_->objects;
        while (last->next != nullptr)
            last = last->next;
        return last;
    }

    void build_both(float mines)
    {
        reference_.build(*sol_, mines);
        boxes_.build(*sol_, mines);
    }

    // A light projectile's box: its path grown by the margin of its radius.
    static void light_box(const vec3d& from, const vec3d& to, float radius, double (&low)[3], double (&high)[3])
    {
        const double a[3] = {from.x, from.y, from.z};
        const double b[3] = {to.x, to.y, to.z};
        const double grow = collision_beam_margin * radius;
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(a[axis], b[axis]) - grow;
            high[axis] = std::max(a[axis], b[axis]) + grow;
        }
    }

    static bool boxes_meet(const double (&low)[3], const double (&high)[3], const dynamic& x)
    {
        double x_low[3];
        double x_high[3];
        light_box(x.sweep_from, x.prev_pos, x.radius, x_low, x_high);
        for (int axis = 0; axis < 3; ++axis) {
            if (high[axis] < x_low[axis] || x_high[axis] < low[axis])
                return false;
        }
        return true;
    }

    // The objects the broad phase filed at the ranks.
    std::vector<dynamic*> objects_of(const std::vector<int>& ranks) const
    {
        std::vector<dynamic*> objects;
        for (const int rank : ranks)
            objects.push_back(&boxes_.object_at(rank));
        return objects;
    }

    // The partners of `a` among `others` that some pair test can reach: with no mine about, a pair
    // with a munition passing beyond the wide sphere's reach meets in none, and the boxes may leave
    // it out.
    static std::vector<dynamic*> within_reach(const dynamic& a, const std::vector<dynamic*>& others, float mines)
    {
        std::vector<dynamic*> kept;
        for (dynamic* b : others) {
            const bool beyond = mines == 0.0f && (collision_never_wide(a) || collision_never_wide(*b))
                && collision_bounds_beyond_reach(collision_bounds_of(collision_path_of(a)),
                                                 collision_bounds_of(collision_path_of(*b)), false);
            if (!beyond)
                kept.push_back(b);
        }
        return kept;
    }

    // The boxes offer what the reference offers, in its order, leaving out only what no test reaches.
    static void expect_offered(const dynamic& a, const std::vector<dynamic*>& offered,
                               const std::vector<dynamic*>& reference, float mines)
    {
        auto next = reference.begin();
        for (dynamic* b : offered) {
            next = std::find(next, reference.end(), b);
            ASSERT_NE(next, reference.end()) << "offered a partner the reference does not, or out of order";
        }
        ASSERT_EQ(within_reach(a, offered, mines), within_reach(a, reference, mines));
    }

    // Every marked object meets the same partners from both, from the head of the list and after
    // a partner half-way through; one that the boxes say meets nothing has no partner in reach.
    void expect_same_pairs(const char* when, float mines)
    {
        SCOPED_TRACE(when);
        for (dynamic* a = sol_->objects; a != nullptr; a = a->next) {
            if ((a->coll_flags & COLL_COLLIDABLE) == 0)
                continue;
            const std::vector<dynamic*> expected = reference_.overlapping(reference_.rank_of(*a), -1);
            const int rank = boxes_.rank_of(*a);
            if (!boxes_.may_overlap(*a)) {
                ASSERT_TRUE(within_reach(*a, expected, mines).empty()) << "rank " << rank;
            }
            expect_offered(*a, objects_of(boxes_.overlapping(rank, -1)), expected, mines);
            if (expected.empty())
                continue;
            const dynamic& b = *expected[expected.size() / 2];
            const std::vector<dynamic*> rest = reference_.overlapping(reference_.rank_of(*a), reference_.rank_of(b));
            expect_offered(*a, objects_of(boxes_.overlapping(boxes_.rank_of(*a), boxes_.rank_of(b))), rest, mines);
        }
    }

    // Rounds, some on long paths, are offered every active object whose box their own overlaps.
    void expect_same_light_candidates(const broad_world& w)
    {
        for (int i = 0; i < 200; ++i) {
            const vec3d from = somewhere(w.spread);
            vec3d to;
            vec3d_add(to, from, path_offset(chance(0.2) ? 20000.0 : 100.0));
            double low[3];
            double high[3];
            light_box(from, to, 1.0f, low, high);
            std::vector<dynamic*> expected;
            for (dynamic* x = sol_->objects; x != nullptr; x = x->next) {
                if (x->status == STATUS_ACTIVE && boxes_meet(low, high, *x))
                    expected.push_back(x);
            }
            std::vector<dynamic*> offered;
            for (dynamic* x : boxes_.along(low, high)) {
                if (x->status == STATUS_ACTIVE && boxes_meet(low, high, *x))
                    offered.push_back(x);
            }
            ASSERT_EQ(offered, expected) << "round " << i;
        }
    }

    std::mt19937 random_{66};
    collision_reference::reference_sweep_boxes reference_;
    collision_sweep_boxes boxes_;
};

TEST_F(BroadPhaseTest, FindsTheSamePairsAsTheSortedBoxesOverRandomWorlds)
{
    for (const broad_world& w : broad_worlds) {
        SCOPED_TRACE(w.name);
        sol_->free_lists();
        populate(w);
        reference_.build(*sol_, w.mines);
        boxes_.build(*sol_, w.mines);
        expect_same_pairs("as built", w.mines);
        expect_same_light_candidates(w);

        set_back_some(w);
        reference_.build(*sol_, w.mines);
        expect_same_pairs("after set-backs", w.mines);
        expect_same_light_candidates(w);
        if (HasFatalFailure())
            return;
    }
}

// Frame after frame, each change followed by responses that file some boxes again during the
// pass: the boxes kept from the frame before must agree with the reference built anew.
TEST_F(BroadPhaseTest, BoxesKeptFromFrameToFrameFindTheSamePairs)
{
    for (const broad_world& w : broad_worlds) {
        SCOPED_TRACE(w.name);
        sol_->free_lists();
        populate(w);
        float mines = w.mines;
        build_both(mines);
        for (const frame_change& f : frame_changes) {
            SCOPED_TRACE(f.name);
            std::vector<dynamic*> changed;
            for (dynamic* o = sol_->objects; o != nullptr; o = o->next) {
                if (chance(f.share))
                    changed.push_back(o);
            }
            const vec3d crowd = somewhere(w.spread);
            for (dynamic* o : changed)
                change(f, w, crowd, *o);
            if (f.kind == change_kind::mines)
                mines += static_cast<float>(f.amount);
            build_both(mines);
            expect_same_pairs("as built", mines);
            expect_same_light_candidates(w);
            set_back_some(w);
            reference_.build(*sol_, mines);
            expect_same_pairs("after set-backs", mines);
            if (HasFatalFailure())
                return;
        }
    }
}

// A munition passing a fighter by: within the wide sphere's reach the two are partners; beyond it
// but within their pair boxes, they are not, unless a mine is about or the passer is a grenade,
// whose pairs may be tested wide.
struct passing_case {
    const char* name;
    int16_t passer;
    double apart;  // between the paths, across them
    float mines;
    bool partners;
};

// The pair boxes of a missile and a fighter overlap up to 98 apart (8 times each radius and 1),
// the wide sphere reaches 72 (6 times the two radii) and the wide test 96.
const passing_case passing_cases[] = {
    {"a missile within the wide sphere", col_missile, 60.0, 0.0f, true},
    {"a missile beyond it", col_missile, 80.0, 0.0f, false},
    {"a missile beyond it with a mine about", col_missile, 80.0, 500.0f, true},
    {"a grenade as far", col_grenade, 80.0, 0.0f, true},
    {"a missile beyond the pair boxes", col_missile, 120.0, 0.0f, false},
};

TEST_F(BroadPhaseTest, AMunitionIsNotPairedWithWhatItPassesBeyondReach)
{
    for (const passing_case& c : passing_cases) {
        SCOPED_TRACE(c.name);
        sol_->free_lists();
        dynamic* const fighter = make(col_fighter, vec3d{0.0, 0.0, 0.0});
        dynamic* const passer = make(c.passer, vec3d{20.0, c.apart, 0.0}, vec3d{600.0, 0.0, 0.0});
        for (dynamic* o : {fighter, passer})
            o->coll_flags = COLL_COLLIDABLE;
        boxes_.build(*sol_, c.mines);
        EXPECT_EQ(boxes_.may_overlap(*fighter), c.partners);
        const std::vector<int>& partners = boxes_.overlapping(boxes_.rank_of(*passer), -1);
        EXPECT_EQ(objects_of(partners), c.partners ? std::vector<dynamic*>{fighter} : std::vector<dynamic*>{});
    }
}

// An object the boxes did not file when they were built is still met once it counts: one that
// joined the list since (a pod a kill drops), and one already listed that became active since.
struct late_object_case {
    const char* name;
    bool listed_at_build;
    bool thorough;
};

const late_object_case late_object_cases[] = {
    {"joins the list", false, false},
    {"becomes active", true, true},
};

TEST_F(BroadPhaseTest, AnObjectThatCountsOnlySinceTheBuildIsMet)
{
    for (const late_object_case& c : late_object_cases) {
        SCOPED_TRACE(c.name);
        sol_->free_lists();
        make(col_rock, vec3d{0.0, 0.0, 0.0});
        dynamic* late = nullptr;
        if (c.listed_at_build) {
            late = make(col_fighter, vec3d{500.0, 0.0, 0.0});
            late->status = STATUS_STOWED;
            late->coll_flags = 0;
        }
        boxes_.build(*sol_, 0.0f);
        if (c.listed_at_build)
            late->status = STATUS_ACTIVE;
        else
            late = make(col_fighter, vec3d{500.0, 0.0, 0.0});
        double low[3];
        double high[3];
        light_box(vec3d{480.0, 0.0, 0.0}, vec3d{520.0, 0.0, 0.0}, 1.0f, low, high);
        boxes_.keep_current(*sol_, c.thorough);
        const std::vector<dynamic*> offered = boxes_.along(low, high);
        EXPECT_NE(std::find(offered.begin(), offered.end(), late), offered.end());
        EXPECT_EQ(boxes_.listed(), 2);
    }
}

}  // namespace
}  // namespace collision_test

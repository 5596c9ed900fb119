// A grid over the objects of the region whose object pass is running, so that the think steps'
// searches for the nearest objects, and the rays cast to aim, look at the objects near a place or
// a ray instead of the whole list.
// It is filed at the pass's first search: built anew when the region's list changed since the last
// pass (and every so often, so that its cells follow the region's spread), else only each object's
// cell is brought up to date. After each object's update the pass files that object again, with
// what it carries and tows; a change to the region's list builds it again at the next search.
// Outside a pass, and for another region, a search walks the whole list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/vec3d.h"

struct dynamic;
struct region;

// The searcher's side of a search: how far it still looks, and what it does with each object met.
// `rank` is the object's place in the region's list; objects may be met out of list order, so a
// searcher that breaks ties by list order compares ranks.
class region_search {
public:
    // How far from the centre (to an object's hull: the centre distance less its radius) an
    // object may lie and still be wanted; for a ray, how far from its start an object's centre
    // may lie. It may shrink as objects are met.
    virtual double reach() const = 0;
    virtual void visit(dynamic& object, int rank) = 0;

protected:
    ~region_search() = default;
};

class region_index {
public:
    // Takes up the region: the first search files every object of its list at its place then.
    void open(region& where);
    // Files the object again at its place now, with the objects it carries and tows. A pass that
    // walks the list gives the object's rank in it, which finds its entry without the hash while
    // the list is the one filed; -1 when not known.
    void moved(const dynamic& object, int rank = -1);
    // Forgets the region: searches walk the list again.
    void close();

    // Whether the index is filing this region.
    bool filing(const region& where) const;
    // Meets every object of the list that may lie within the searcher's reach of the centre; each
    // object at most once.
    void search(region& where, const vec3d& centre, region_search& searcher);
    // Meets every object of the list that the ray may meet within the searcher's reach of its
    // start (see search_region_ray), walking the slabs of cells the ray crosses from its start;
    // each object at most once. The start must be finite, the direction of a finite length other
    // than 0 and the reach finite.
    void search_ray(region& where, const vec3d& from, const vec3d& direction, region_search& searcher);

private:
    struct index_entry {
        dynamic* object;
        int cell;  // -1: kept aside, met by every search (a place that is not a number)
        int next;
        int prev;
    };

    void build(region& where);
    void refresh();
    void prepare(region& where);
    bool current(const region& where) const;
    void lay_out_grid();
    int cell_of(const vec3d& at) const;
    int axis_cell(double at, int axis) const;
    void link(int entry, int cell);
    void unlink(int entry);
    void refile(const dynamic& object, int rank);
    std::size_t slot_of(const dynamic* object) const;
    void hash_entries();
    int entry_of(const dynamic& object, int rank) const;
    void visit_cell(int head, region_search& searcher);
    void visit_ring(const int (&at)[3], int ring, region_search& searcher);
    void visit_box(const int (&low)[3], const int (&high)[3], region_search& searcher);
    double cell_edge(int axis, int edge) const;
    int ray_axis(const double (&unit)[3]) const;
    double ray_width(double reach, double stretch) const;

    region* filed_region_ = nullptr;
    bool open_ = false;
    bool built_ = false;
    bool stale_ = false;  // objects may have moved since they were filed
    int reused_ = 0;      // passes since the last build
    int16_t filed_count_ = 0;
    const dynamic* filed_head_ = nullptr;
    const dynamic* filed_tail_ = nullptr;
    uint32_t filed_edits_ = 0;

    std::vector<index_entry> entries_;
    std::vector<int> cell_head_;
    std::vector<double> scratch_;
    int aside_head_ = -1;
    std::vector<int> slots_;  // entries by the hash of their object's address; -1 empty
    double origin_[3] = {};
    double cell_size_ = 1.0;
    double cells_per_unit_ = 1.0;  // 1 / cell_size_: filing multiplies, as a division costs more
    double largest_radius_ = 0.0;
    int cells_[3] = {1, 1, 1};
};

// Counts every insertion into and removal from a region's object list, so that an index can tell
// that the list it filed changed.
extern uint32_t region_list_edits;

// The index the object pass of a region keeps while it runs.
extern region_index pass_region_index;

// Meets the objects of the region that may lie within the searcher's reach of the centre: through
// the pass's index when it is filing this region, else every object of the list in list order.
void search_region_objects(region& where, const vec3d& centre, region_search& searcher);

// Meets the objects of the region that a ray from `from` along `direction` may meet within the
// searcher's reach of its start, by the test the ray's caster applies to an object at p from the
// start: p . direction >= 0, |p| no more than the reach, and |p|^2 - (p . direction)^2 no more than
// the object's radius squared. The direction is about a unit long; one a little longer lets far
// objects pass that test from farther off the ray, and the search allows for that. Through the
// pass's index when it is filing this region and none of its objects lies at a place that is not
// a number, else every object of the list in list order.
void search_region_ray(region& where, const vec3d& from, const vec3d& direction, region_search& searcher);

// The broad phase of the region's collision pass: a box round each object's path this frame, filed
// in a grid whose cells are sized and laid out by how far the region's paths spread (an axis along
// which they hardly spread gets a single cell). The build finds each overlapping pair once, in the
// cells both boxes cover, so that the pass's query for an object's partners reads a list. A path
// query looks only at the boxes filed in the cells its own box covers; for it the grid holds a
// second filing, by the boxes a path meets, far smaller than the pair boxes, so that a query that
// meets nothing, as most light projectiles do, mostly finds its cells empty. A box too long for
// the grid, or moved by a response since, is kept aside and met by every query, so that one long
// path does not widen the others. Answers come in list order, on which the pass's rules depend.
// Every build files all boxes anew, each in the cells it covers, with a count per cell and one
// pass that writes them in place: its cost grows with the boxes alone, not with how they moved or
// how the list was edited since, and it keeps no state from frame to frame that could go stale.
// A box's partners are the boxes whose pair boxes overlap its own, less the pairs with a munition
// whose paths pass beyond any test's reach.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "world/collision_pair.h"

struct dynamic;
struct region;

// A beam's or a light projectile's box, and the box of an object it may meet, are the path grown
// by this many times the radius.
inline constexpr float collision_beam_margin = 1.1f;

class collision_sweep_boxes {
public:
    // Files the region's objects that are marked for the pass or active. `mines` is the reach
    // proximity mines add to a pair at most. The storage is kept from pass to pass, so a pass
    // allocates only when the region holds more objects than any region before it.
    void build(const region& where, float mines);

    // The build in steps, for a walk down the list that does more on its way (the pass marks its
    // objects on the walk that files them, so that each record is fetched once): begin, add every
    // object of the list in list order, finish.
    void begin_build(const region& where, float mines);
    void add_to_build(dynamic& object);
    void finish_build();

    // The reach proximity mines added at the last build.
    float mines() const { return mines_; }

    // Builds again when the region's list is no longer the one filed: `thorough` also builds
    // again when an object that was not filed now would be, else only the count, the head, the
    // tail and the list's edits are checked.
    void keep_current(const region& where, bool thorough);

    // The place of the filed object in list order; -1 when it has none, as when the list changed
    // since the boxes were built.
    int rank_of(const dynamic& object);

    // False when the object is the filed one at or after the last rank asked for (the pass asks
    // in list order) and a query for its partners from the head would find none: it has no
    // partners and no box is aside. Reads no record and never builds.
    bool may_overlap(const dynamic& object);

    // The filed object this many places after the last rank asked for, when it has partners; else
    // null. For a walk in list order to fetch ahead what it reads of the objects that may meet.
    const dynamic* partnered_ahead(std::size_t places) const;

    // The ranks of the marked objects, other than the one at `rank`, whose pair boxes (the path
    // grown by the farthest any pair test reaches) overlap its own and that come after `after`
    // (-1: from the head) in list order; valid until the next query. With no mine about, a box
    // filed in the cells is not offered a box filed there whose pair has a munition and passes
    // beyond the wide sphere's reach (the munition tests reach no farther): in a battle most
    // pairs of a missile and the craft along its way are such.
    const std::vector<int>& overlapping(int rank, int after);

    // The filed object at `rank`, and the bounds of its path (for a marked one) as it was when its
    // box was last made: as the object has it, since every response that moves a path files its
    // box again.
    dynamic& object_at(int rank) const { return *objects_[static_cast<std::size_t>(rank)]; }
    const collision_path_bounds& bounds_at(int rank) const { return bounds_[static_cast<std::size_t>(rank)]; }

    // Files the object's box again after a response moved its path.
    void refile(const dynamic& object);

    // The filed objects whose path, grown by collision_beam_margin times their radius, meets the
    // box from low to high, in list order. Valid until the next query.
    const std::vector<dynamic*>& along(const double (&low)[3], const double (&high)[3]);

    // Objects of the list, and active ones among them, when the boxes were built.
    int listed() const { return listed_; }
    int active() const { return active_; }

private:
    // The cells from low to high, corners included.
    struct cell_span {
        int low[3];
        int high[3];
    };

    // A box in single precision, rounded outwards, so that a query turns most boxes of a cell away
    // without reading the box itself.
    struct quick_box {
        float low[3];
        float high[3];
    };

    // A box filed in a cell: its rank, and the axes along which its cells start at this one, which
    // tell the one cell where a pair is found; and its box in single precision, so that pairing and
    // queries read a cell's boxes in a row rather than each box where it lies. A box set aside
    // after the build leaves its entries in place, marked unfiled.
    struct cell_entry : quick_box {
        uint32_t entry;
    };

    // Boxes filed in the grid's cells: per cell, where its entries begin (the next cell's start is
    // where they end).
    struct cell_file {
        std::vector<int> start;
        std::vector<cell_entry> entries;
    };

    struct sweep_box {
        // Left unset, so that adding a box clears nothing: fill_box writes it all.
        sweep_box() {}

        double pair_low[3];
        double pair_high[3];
        double beam_low[3];
        double beam_high[3];
        float radius;
        bool marked;
        bool never_wide;  // its pairs reach no farther than the wide sphere
        bool aside;       // not in the grid's cells: too long, or moved since it was filed
    };

    void reserve_for_queries();
    void fill_box(std::size_t rank, dynamic& object);
    double pair_grow(float radius) const;
    void lay_out_grid();
    template <class Visit>
    void each_cell(const cell_span& at, Visit visit) const;
    void file_boxes();
    void count_in_cells(cell_file& file, const cell_span& at) const;
    void append_to_cells(cell_file& file, const cell_span& at, uint32_t rank, const double (&low)[3],
                         const double (&high)[3]) const;
    void unfile(cell_file& file, const cell_span& was, int rank);
    void cell_range(const double (&low)[3], const double (&high)[3], int (&from)[3], int (&to)[3]) const;
    int cell_of(double at, int axis) const;
    void find_partners();
    bool narrow_pair(const sweep_box& a, const sweep_box& b) const;
    bool out_of_reach(int a_rank, int b_rank) const;
    void list_partners();
    void pair_cell(std::size_t first, std::size_t last);
    template <class Test>
    void partners_of(int rank, int after, Test test);
    template <class Test>
    void collect(const cell_file& file, const int (&from)[3], const int (&to)[3], const quick_box& query, Test test);

    const region* filed_region_ = nullptr;
    float mines_ = 0.0f;
    int listed_ = 0;
    int active_ = 0;
    int16_t filed_count_ = 0;
    const dynamic* filed_head_ = nullptr;
    const dynamic* filed_tail_ = nullptr;
    uint32_t filed_edits_ = 0;
    std::size_t building_count_ = 0;  // boxes made so far by the build under way

    std::vector<sweep_box> boxes_;
    // Per rank, its object, also kept apart from the boxes, so that looking a rank up and
    // answering a query read a few lines rather than one per box.
    std::vector<dynamic*> objects_;
    std::vector<collision_path_bounds> bounds_;  // per rank, apart for the same reason
    std::vector<int> aside_;                     // ranks met by every query, in list order
    std::vector<cell_span> spans_;  // per rank, the cells its pair box and its beam box cover
    cell_file pair_cells_;  // the marked boxes, by their pair boxes, for pairs
    cell_file beam_cells_;  // every box, by its beam box, for path queries
    std::vector<const dynamic*> unfiled_;  // listed but not filed when built
    std::vector<std::pair<int, int>> pairs_;  // marked boxes whose pair boxes overlap
    std::vector<int> partner_start_;          // per rank, where its partners begin in partners_
    std::vector<int> partners_;
    std::vector<double> scratch_;  // for the spread and the cell size
    std::vector<uint32_t> seen_;   // per rank, the query that met it last
    uint32_t query_ = 0;
    double origin_[3] = {};
    double cells_per_length_ = 1.0;  // the inverse of the cells' size
    int cells_[3] = {1, 1, 1};

    std::vector<int> found_;
    std::vector<dynamic*> answer_;
    std::size_t cursor_ = 0;
};

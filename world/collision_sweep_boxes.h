// The broad phase of the region's collision pass: a box round each object's path this frame, filed
// in a grid whose cells are sized and laid out by how far the region's paths spread (an axis along
// which they hardly spread gets a single cell). The build finds each overlapping pair once, in the
// cells both boxes cover, so that the pass's query for an object's partners reads a list. A path
// query looks only at the boxes filed in the cells its own box covers; for it the grid holds a
// second filing, by the boxes a path meets, far smaller than the pair boxes, so that a query that
// meets nothing, as most light projectiles do, mostly finds its cells empty. A box too long for
// the grid, or moved by a response since, is kept aside and met by every query, so that one long
// path does not widen the others. Answers come in list order, on which the pass's rules depend.
// While the list holds the same boxes from one build to the next, the grid and its cells are kept:
// only the boxes that changed are filed and paired again, so that craft at rest cost next to
// nothing. When objects joined the list or left it, the boxes that stayed are carried to their new
// ranks with their cells and candidates, and only those that joined are filed and paired anew. A moving box is filed with slack for its motion of the next frames and keeps its cells
// and its candidate pairs while its path stays inside; its partners are the candidates whose pair
// boxes overlap, less the pairs with a munition whose paths pass beyond any test's reach. A pair
// whose slacks keep its paths that far apart is no candidate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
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
    // allocates only when the region holds more objects than any region before it; so is the
    // filing, when the same region holds the same boxes in the same order and the mines reach as
    // far as at the last build.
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

    // The filed object this many places after the last rank asked for, when may_overlap would
    // hold for it (it has partners, or a box is aside); else null. For a walk in list order to
    // fetch ahead what it reads of the objects that may meet.
    const dynamic* overlapping_ahead(std::size_t places) const;
    // The ranks of that object's partners (none when there is no such object), for the walk to
    // fetch ahead what it reads of them.
    std::span<const int> partners_ahead(std::size_t places) const;

    // The ranks of the marked objects, other than the one at `rank`, whose pair boxes (the path
    // grown by the farthest any pair test reaches) overlap its own and that come after `after`
    // (-1: from the head) in list order; valid until the next query. With no mine about, a box
    // filed in the cells is not offered a box filed there whose pair has a munition and passes
    // beyond the wide sphere's reach (the munition tests reach no farther): in a battle most
    // pairs of a missile and the craft along its way are such.
    const std::vector<int>& overlapping(int rank, int after);

    // The filed object at `rank`, and the bounds of its path as it was when its box was last made:
    // as the object has it, since every response that moves a path files its box again.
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

    // Where a box is filed: the cells its filing box covers and those its beam box with slack
    // covers, or aside.
    struct placement {
        cell_span pair;
        cell_span beam;
        bool aside;  // not in the grid's cells: too long, or moved since it was filed
    };

    // Boxes filed in the grid's cells: per cell, where its entries begin and where they end; the
    // room up to the next cell's start takes boxes that move in. An entry is a rank, and the axes
    // along which the box's cells start at this one, which tell the one cell where a pair is found;
    // it is a single word, so that filing a box writes little and the cells of a large region stay
    // small enough to keep in the cache.
    struct cell_file {
        std::vector<int> start;
        std::vector<int> end;
        std::vector<uint32_t> entries;
    };

    // A box in single precision, rounded outwards, so that a query turns most boxes of a cell away
    // without reading the box itself.
    struct quick_box {
        float low[3];
        float high[3];
    };

    struct sweep_box {
        // Left unset, so that adding a box clears nothing: fill_box and the filing write it all.
        sweep_box() {}

        double pair_low[3];
        double pair_high[3];
        double beam_low[3];
        double beam_high[3];
        double low[3];  // the box it is filed by: wide enough for a pair and for a beam, with slack
        double high[3];
        // The path's bounds as filed, grown by the slack: while the path stays inside, the box keeps
        // its cells and its candidates.
        double slack_low[3];
        double slack_high[3];
        quick_box slack_rounded;  // the slack in single precision, as pairs are kept apart by it
        // What the box is made of, so that a build tells the boxes that would come out the same.
        double from[3];
        double to[3];
        float radius;
        placement filed;
        dynamic* object;
        bool marked;
        bool never_wide;  // its pairs reach no farther than the wide sphere
        int16_t type;     // the object's, which tells never_wide
    };

    void reserve_for_queries();
    void fill_box(std::size_t rank, dynamic& object);
    void fill_slack(sweep_box& box) const;
    static bool within_slack(const sweep_box& box, const dynamic& object);
    double pair_grow(float radius) const;
    void update_box(std::size_t rank, dynamic& object, bool reuse, bool& same);
    void begin_carry();
    std::size_t carry_slot(const dynamic* object) const;
    void hash_carried();
    int carried_from(const dynamic* object);
    void carry_box(std::size_t rank, dynamic& object);
    bool carry_over();
    void carry_cells(cell_file& file) const;
    static bool made_of(const sweep_box& box, const dynamic& object);
    bool refile_changed();
    void lay_out_grid();
    template <class Visit>
    void each_cell(const cell_span& at, Visit visit) const;
    void place(sweep_box& b) const;
    void file_boxes();
    void count_in_cells(cell_file& file, const cell_span& at) const;
    static void open_cells(cell_file& file);
    void append_to_cells(cell_file& file, const cell_span& at, int rank) const;
    void unfile(cell_file& file, const cell_span& was, int rank);
    bool move(const placement& was, int rank);
    bool refile_in(cell_file& file, const placement& was, const placement& now, cell_span placement::*span,
                   int rank);
    bool file_in_cells(cell_file& file, const cell_span& at, int rank);
    void cell_range(const double (&low)[3], const double (&high)[3], int (&from)[3], int (&to)[3]) const;
    int cell_of(double at, int axis) const;
    // Written in place: a box returned by value is copied in wider pieces than it was written in,
    // which stalls on every box.
    void fill_quick(std::size_t rank);
    void fill_quick_slack(std::size_t rank);
    void find_partners();
    void pair_changed(int rank);
    void pair_candidates();
    bool narrow_pair(const sweep_box& a, const sweep_box& b) const;
    bool out_of_reach(int a_rank, int b_rank) const;
    bool slack_out_of_reach(int a_rank, int b_rank) const;
    void list_partners();
    void pair_cell(std::size_t first, std::size_t last);
    template <class Test>
    void partners_of(int rank, int after, Test test);
    template <class Test>
    void collect(const cell_file& file, const int (&from)[3], const int (&to)[3], const std::vector<quick_box>& quick,
                 const quick_box& query, Test test);
    void sort_found();

    const region* filed_region_ = nullptr;
    float mines_ = 0.0f;
    int listed_ = 0;
    int active_ = 0;
    int16_t filed_count_ = 0;
    const dynamic* filed_head_ = nullptr;
    const dynamic* filed_tail_ = nullptr;
    uint32_t filed_edits_ = 0;

    // While building: whether boxes kept from the last build may stand, whether all so far did,
    // and how many boxes were made.
    bool building_reuse_ = false;
    bool building_same_ = false;
    bool building_carried_ = false;  // the list was edited: boxes are carried to new ranks
    std::size_t building_count_ = 0;

    std::vector<sweep_box> boxes_;
    // Per rank, its object, also kept apart from the boxes, so that looking a rank up and
    // answering a query read a few lines rather than one per box.
    std::vector<dynamic*> objects_;
    std::vector<collision_path_bounds> bounds_;  // per rank, apart for the same reason
    bool cells_filed_ = false;      // the grid is laid out and the cells hold the boxes
    std::vector<uint8_t> changed_;  // per rank, the box changed since the last build
    // The boxes that changed since the last build, with where they were filed then.
    struct change {
        int rank;
        placement was;
    };
    std::vector<change> changes_;
    std::vector<int> aside_;       // ranks met by every query, in list order
    cell_file pair_cells_;  // by the boxes' filing boxes, for pairs
    cell_file beam_cells_;  // by their beam boxes with slack, for path queries
    // Per rank, as filed, the pair box (empty when unmarked) and the beam box, kept apart so that
    // pairing and path queries each read half as many lines.
    std::vector<quick_box> quick_pair_;
    std::vector<quick_box> quick_beam_;
    // Per rank, the pair box grown by its slack, as candidates are found by.
    std::vector<quick_box> quick_slack_;
    std::vector<const dynamic*> unfiled_;  // listed but not filed when built
    // Marked boxes whose pair boxes grown by their slack overlap, found when filed; of those, the
    // ones whose pair boxes overlap.
    std::vector<std::pair<int, int>> candidates_;
    std::vector<std::pair<int, int>> pairs_;
    std::vector<int> partner_start_;           // per rank, where its partners begin in partners_
    std::vector<int> partners_;
    std::vector<double> scratch_;  // for the spread and the cell size
    std::vector<uint32_t> seen_;   // per rank, the query that met it last
    uint32_t query_ = 0;
    double origin_[3] = {};
    double cells_per_length_ = 1.0;  // the inverse of the cells' size
    int cells_[3] = {1, 1, 1};

    // Carrying boxes over an edited list: the last build's boxes and what goes with them by rank,
    // its objects' ranks by address (once needed), each old rank's new one (-1: it left), the
    // newest old rank carried so far, and the new ranks whose quick boxes must be made again and
    // that joined.
    std::vector<sweep_box> old_boxes_;
    std::vector<dynamic*> old_objects_;
    std::vector<collision_path_bounds> old_bounds_;
    std::vector<quick_box> old_quick_pair_;
    std::vector<quick_box> old_quick_beam_;
    std::vector<quick_box> old_quick_slack_;
    std::vector<const dynamic*> carry_keys_;
    std::vector<int> carry_ranks_;
    std::vector<int> carried_to_;
    bool carry_hashed_ = false;
    int carry_last_ = -1;
    std::vector<int> requick_;
    std::vector<int> joined_;
    std::size_t laid_count_ = 0;  // boxes the grid was laid out for

    std::vector<int> found_;
    std::vector<dynamic*> answer_;
    std::size_t cursor_ = 0;
};

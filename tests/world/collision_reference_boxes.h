// The collision pass's earlier broad phase, kept only as the reference its successor must agree
// with: the boxes of the marked objects sorted along x, each query widened by the longest box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct dynamic;
struct region;

namespace collision_reference {

class reference_sweep_boxes {
public:
    void build(const region& where, float mines);
    int rank_of(const dynamic& object);
    const std::vector<dynamic*>& overlapping(int rank, int after);

private:
    struct sweep_box {
        double low[3];
        double high[3];
        dynamic* object;
    };

    bool boxes_overlap(const sweep_box& a, const sweep_box& b) const;

    std::vector<sweep_box> boxes_;
    std::vector<int> by_low_x_;
    std::vector<double> low_x_;
    std::vector<int> found_;
    std::vector<dynamic*> overlapping_;
    double widest_x_ = 0.0;
};

}  // namespace collision_reference

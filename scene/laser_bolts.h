// The laser bolts of a region: streaks expanded by the laser program, up to 200 entries a draw.
#pragma once

#include <array>
#include <cstdint>

struct dynamic;
struct frame3d;
struct region;

inline constexpr int bolt_entries_per_draw = 200;

// A bolt's end: position relative to the view origin and the streak's half-width.
using BoltEntry = std::array<float, 4>;

// Collects the bolts' entries, head then tail, and hands them on once 200 or more are held and
// at the end of the pass.
class BoltBatch {
public:
    using Send = void (*)(void* context, const float* entries, int count);
    BoltBatch(Send send, void* context) : send_(send), context_(context) {}
    void add(const BoltEntry& head, const BoltEntry& tail);
    void flush();

private:
    Send send_;
    void* context_;
    // Room for a full draw and the bolt that passed it.
    std::array<BoltEntry, bolt_entries_per_draw + 2> entries_{};
    int count_ = 0;
};

// How long a bolt's streak is: the distance flown since it left its launcher, capped at 0.2 s of
// travel. The flight time is the gun's range at the bolt's speed less its life left.
float bolt_streak_length(float speed, int32_t gun_range, bool has_launcher, int32_t life_ms);
// A projectile drawn by the bolt pass: a streak that is not placed relative to its launcher.
bool is_plain_streak(const dynamic& object);
void draw_laser_beams(region* r, const frame3d& camera);

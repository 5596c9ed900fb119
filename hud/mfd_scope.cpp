#include "hud/mfd_scope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/fixed_math.h"
#include "core/vec3d.h"

namespace {

constexpr double scope_unit = 2147483648.0;  // the arcsine tables take their argument scaled by 2^31
constexpr int32_t scope_half_turn = 0x8000;  // 16-bit angle units
constexpr double scope_nearest = 10.0;

// A ratio in -1..1 on the 2^31 scale; 1 itself would overflow.
int32_t scope_ratio(double part, double whole)
{
    return static_cast<int32_t>(std::clamp(part / whole * scope_unit, -2147483647.0, 2147483647.0));
}

}  // namespace

bool scope_project(const vec3d& p, int& x, int& y, int radius)
{
    x = 0;
    y = 0;
    if (p.x == 0.0 && p.y == 0.0 && p.z == 0.0)
        return true;
    double length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    const double across = std::max(std::sqrt(p.x * p.x + p.y * p.y), std::fabs(p.y));
    // A point on the view axis has no direction round it: it is plotted straight ahead or behind.
    int32_t around = across > 0.0 ? fixed_asin(scope_ratio(p.y, across)) : 0;
    if (p.x < 0.0)
        around = scope_half_turn - around;
    if (length <= scope_nearest)
        return false;
    length = std::max(length, std::fabs(p.z));
    int32_t off_nose = fixed_acos(scope_ratio(p.z, length));
    if (p.z < 0.0)
        off_nose = scope_half_turn - off_nose;
    const int32_t distance = off_nose * radius / scope_half_turn;
    int32_t cosine = 0;
    int32_t sine = 0;
    fixed_sin_cos(cosine, sine, static_cast<uint32_t>(around) * 65536u);
    x = fixed_mul(distance, cosine);
    y = fixed_mul(distance, sine);
    return std::abs(x) <= radius && std::abs(y) <= radius;
}

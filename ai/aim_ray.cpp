#include "ai/aim_ray.h"

#include <cmath>

#include "objects/dynamic.h"
#include "world/collision.h"
#include "world/region_index.h"

namespace {

// The nearest object the ray meets of those it is shown.
class aim_search final : public region_search {
public:
    aim_search(const dynamic& person, const vec3d& from, const vec3d& direction, const dynamic_motion& ray,
               double length)
        : person_(person), from_(from), direction_(direction), ray_(ray), best_d2_(length * length),
          reach_(std::fabs(length))
    {
    }

    double reach() const override { return reach_; }
    void visit(dynamic& object, int rank) override;

    dynamic* hit() const { return best_; }

private:
    const dynamic& person_;
    const vec3d& from_;
    const vec3d& direction_;
    const dynamic_motion& ray_;
    dynamic* best_ = nullptr;
    double best_d2_;
    int best_rank_ = 0;
    double reach_;
};

void aim_search::visit(dynamic& object, int rank)
{
    // Plain arithmetic on the fields at the head of the record: the rest of the record is read
    // only for the few objects the ray passes close to.
    const double dx = object.pos.x - from_.x;
    const double dy = object.pos.y - from_.y;
    const double dz = object.pos.z - from_.z;
    const double t = dx * direction_.x + dy * direction_.y + dz * direction_.z;
    if (t < 0.0)
        return;
    const double d2 = dx * dx + dy * dy + dz * dz;
    // Objects may come out of list order: of two equally near, the first in the list is kept.
    const bool farther = d2 > best_d2_ || (d2 == best_d2_ && (best_ == nullptr || rank > best_rank_));
    if (farther || d2 - t * t > static_cast<double>(object.radius) * object.radius)
        return;
    if (&object == &person_ || object.status == STATUS_STOWED)
        return;
    if (object_sweep_hit(object, ray_, object.sweep_from)) {
        best_ = &object;
        best_d2_ = d2;
        best_rank_ = rank;
        reach_ = std::sqrt(d2);
    }
}

}  // namespace

dynamic* aim_ray_hit(const dynamic& person, const vec3d& from, const vec3d& direction, double length)
{
    // The ray's motion record is large; one serves every cast.
    static dynamic_motion ray;
    ray.radius = 0.0f;
    ray.sweep_from = from;
    vec3d end;
    vec3d_add(ray.prev_pos, from, vec3d_scale(end, direction, static_cast<float>(length)));
    aim_search search(person, from, direction, ray, length);
    search_region_ray(*person.region, from, direction, search);
    return search.hit();
}

// The contact list: the nearest objects the object could engage, friends and foes alike.
#include "ai/target_choice.h"

#include <algorithm>
#include <cmath>

#include "ai/ai_links.h"
#include "objects/object_names.h"
#include "world/region_index.h"

namespace {

constexpr double contact_none_distance = 1073741824.0;
// The most contacts an object keeps (the set-up caps the count there).
constexpr int contact_most = 24;

bool contact_skipped(const dynamic& object, const dynamic& c, bool sees_cloaked)
{
    if (&c == &object || (c.group_member != nullptr && object.group_member != nullptr))
        return true;
    if (!ai_is_live(&c) || c.objdef == nullptr || ai_type_code(c) == OBJTYPE_CIVIL || c.fp_is_prone())
        return true;
    if ((c.is_cloaked() && !sees_cloaked) || (c.fx_flags & FX_UNTARGETABLE) != 0 || c.towed_by != nullptr)
        return true;
    return !object.is_person() && (c.is_djp() || c.is_supply_platform());
}

// Hull-to-hull distance, never below 0.
double contact_distance(const dynamic& a, const dynamic& b)
{
    return std::max(ai_distance(a, b) - a.radius - b.radius, 0.0);
}

// The list being built: entries ordered by distance, and among equal distances by list order.
class contact_search final : public region_search {
public:
    contact_search(dynamic& object, int n) : object_(object), n_(n), sees_cloaked_(object.cloak_ready())
    {
        for (int i = 0; i < n; ++i) {
            object.contacts[i] = nullptr;
            kept_[i] = contact_none_distance;
            // An empty entry goes before any candidate at its distance, which is thus never taken.
            kept_rank_[i] = -1;
        }
    }

    double reach() const override { return n_ == 0 ? -1.0 : kept_[n_ - 1] + object_.radius; }

    void visit(dynamic& c, int rank) override
    {
        // A candidate not before the last entry of the list would fall off at once.
        if (n_ == 0 || beyond_last(c))
            return;
        const double d = contact_distance(object_, c);
        if (!before(n_ - 1, d, rank) || contact_skipped(object_, c, sees_cloaked_))
            return;
        if (object_.is_person() || in_engage_range(object_, c, d))
            insert(c, d, rank);
    }

private:
    // Told without a square root, with a unit to spare for rounding: the exact test follows.
    bool beyond_last(const dynamic& c) const
    {
        const double centres = kept_[n_ - 1] + object_.radius + c.radius + 1.0;
        return ai_distance_squared(object_, c) > centres * centres;
    }

    bool before(int entry, double d, int rank) const
    {
        return d < kept_[entry] || (d == kept_[entry] && rank < kept_rank_[entry]);
    }

    // Puts the candidate before the first entry it comes before; the last entry falls off.
    void insert(dynamic& c, double d, int rank)
    {
        int at = 0;
        while (!before(at, d, rank))
            ++at;
        for (int i = n_ - 1; i > at; --i) {
            object_.contacts[i] = object_.contacts[i - 1];
            kept_[i] = kept_[i - 1];
            kept_rank_[i] = kept_rank_[i - 1];
        }
        object_.contacts[at] = &c;
        kept_[at] = d;
        kept_rank_[at] = rank;
    }

    dynamic& object_;
    const int n_;
    const bool sees_cloaked_;
    double kept_[contact_most];
    int kept_rank_[contact_most];
};

// Each turret takes the nearest contact it can engage, and hands it on to the later turrets.
void contact_turret_targets(dynamic& object)
{
    if (object.turrets == nullptr)
        return;
    for (int t = 0; t < object.objdef->turret_count; ++t) {
        for (int c = 0; c < object.n_contacts; ++c) {
            dynamic* const contact = object.contacts[c];
            if (contact == nullptr || !object.turret_can_engage(contact, t))
                continue;
            for (int later = t; later < object.objdef->turret_count; ++later)
                object.turrets[later].target = contact;
            break;
        }
    }
}

}  // namespace

void dynamic::update_contacts()
{
    if (!tracks_contacts(*this) || (object_display_flags(this) & 1) != 0 || contacts == nullptr || region == nullptr)
        return;
    const int n = std::min<int>(n_contacts, contact_most);
    n_contacts = static_cast<uint8_t>(n);
    contact_search search(*this, n);
    search_region_objects(*region, pos, search);
    contact_turret_targets(*this);
}

// The contact list: the nearest objects the object could engage, friends and foes alike.
#include "ai/target_choice.h"

#include <algorithm>
#include <cmath>

#include "ai/ai_links.h"
#include "objects/object_names.h"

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

// The hulls are at least `limit` apart, told without a square root.
bool contact_beyond(const dynamic& a, const dynamic& b, double limit)
{
    const double centres = limit + a.radius + b.radius;
    return ai_distance_squared(a, b) >= centres * centres;
}

// Puts the candidate behind every entry not farther than it; the last entry falls off.
void contact_insert(dynamic& object, double* kept, dynamic* candidate, double d)
{
    const int n = object.n_contacts;
    int at = 0;
    while (at < n && kept[at] <= d)
        ++at;
    if (at == n)
        return;
    for (int i = n - 1; i > at; --i) {
        object.contacts[i] = object.contacts[i - 1];
        kept[i] = kept[i - 1];
    }
    object.contacts[at] = candidate;
    kept[at] = d;
}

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
    double kept[contact_most];
    for (int i = 0; i < n; ++i) {
        contacts[i] = nullptr;
        kept[i] = contact_none_distance;
    }
    const bool sees_cloaked = cloak_ready();
    for (dynamic* c = region->objects; c != nullptr; c = c->next) {
        // A candidate no nearer than the last entry of the list would fall off at once.
        if (n == 0 || contact_beyond(*this, *c, kept[n - 1]))
            continue;
        const double d = contact_distance(*this, *c);
        if (d >= kept[n - 1] || contact_skipped(*this, *c, sees_cloaked))
            continue;
        if (is_person() || in_engage_range(*this, *c, d))
            contact_insert(*this, kept, c, d);
    }
    contact_turret_targets(*this);
}

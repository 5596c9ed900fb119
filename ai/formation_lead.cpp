// Handing the lead of a formation to one of its wingmen.
#include "ai/ai_links.h"

namespace {

// Wingmen that may take the lead: outside the player's fleet, none with a script identity or of
// the fleet.
bool lead_may_take(const dynamic& lead, const dynamic& c)
{
    return lead.in_player_fleet() || (!c.has_script_id() && !c.in_player_fleet());
}

// The heaviest, most battered wingman takes over: one of the same or a higher type code with the
// same or less integrity replaces the one found before.
bool lead_better(const dynamic& c, const dynamic& best)
{
    return ai_type_code(c) >= ai_type_code(best) && c.integrity <= best.integrity;
}

}  // namespace

void dynamic::pass_leadership()
{
    // Most objects that die lead nobody (every round and missile of a battle): no walk for them.
    if (region == nullptr || !led)
        return;
    dynamic* heir = nullptr;
    for (dynamic* c = region->objects; c != nullptr; c = c->next) {
        if (c == this || c->leader != this || !lead_may_take(*this, *c))
            continue;
        if (heir == nullptr || lead_better(*c, *heir))
            heir = c;
    }
    if (heir == nullptr)
        return;
    heir->order_target = order_target;
    heir->leader = leader;
    heir->escort_target = escort_target;
    heir->set_target(target);
    heir->order = order;
    for (dynamic* c = region->objects; c != nullptr; c = c->next) {
        if (c->leader == this)
            c->leader = heir;
        if (c->order_target == this)
            c->order_target = heir;
    }
}

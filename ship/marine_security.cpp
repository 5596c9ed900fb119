// The marines' security watch: search parties for escaped captives and intruders, and ten fit
// marines on station.
#include "core/random.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

constexpr int searchers_needed_with_hostiles = 5;
constexpr int marines_wanted_on_station = 10;

// Marines of one class, drawn at random; a draw takes the marine out of the pool.
class marine_pool {
public:
    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    void add(int slot) { slots_[count_++] = slot; }
    // The pool must not be empty, since the draw takes a remainder by the count. The last entry
    // fills the gap, so order is not kept: drawing place 1 of 5 moves entry 4 there and leaves 4.
    int draw()
    {
        const int at = game_rand() % count_;
        const int slot = slots_[at];
        slots_[at] = slots_[--count_];
        return slot;
    }

private:
    // Room for the whole marine group is enough, because a marine sits in at most one pool at a
    // time.
    int slots_[crew_marines.size] = {};
    int count_ = 0;
};

struct marine_watch {
    marine_pool searchingUnfit;
    marine_pool searchingFit;
    marine_pool stationUnfit;
    marine_pool stationFit;
    marine_pool idleUnfit;
    marine_pool idleFit;
};

// The ailment limit is inclusive and the health limit is not: with 25 and 74 a marine needs health
// 75 or more. Off-duty marines are held to 15 and 84, so picking one up takes better health than
// keeping one at work.
bool marine_fit(const PERSON_CLASS& marine, int ailment_limit, int health_limit)
{
    return marine.getAilment() <= ailment_limit && marine.getHealth() > health_limit;
}

marine_watch sort_marines(GAMER_CLASS& record)
{
    marine_watch watch;
    for (int i = 0; i < crew_marines.size; ++i) {
        const int slot = crew_marines.first_slot + i;
        const PERSON_CLASS* marine = record.crewMember(slot);
        if (marine == nullptr)
            continue;
        switch (marine->getAssignment()) {
        case ASSIGN_SEARCHING:
            (marine_fit(*marine, 25, 74) ? watch.searchingFit : watch.searchingUnfit).add(slot);
            break;
        case ASSIGN_ON_STATION:
        case ASSIGN_PREP_FOR_COMBAT:
        case ASSIGN_READY_TO_DEPLOY:
            (marine_fit(*marine, 25, 74) ? watch.stationFit : watch.stationUnfit).add(slot);
            break;
        case ASSIGN_OFF_DUTY:
            (marine_fit(*marine, 15, 84) ? watch.idleFit : watch.idleUnfit).add(slot);
            break;
        // Marines with other assignments enter no pool, so this step never reassigns them.
        default:
            break;
        }
    }
    return watch;
}

// Moves a marine drawn from one pool into another with the new assignment.
void reassign_marine(GAMER_CLASS& record, marine_pool& from, marine_pool& to, int16_t code)
{
    // Record and pools change together, so the pool sizes stay right for the later passes without
    // sorting again.
    const int slot = from.draw();
    record.assignPerson(slot, code);
    to.add(slot);
}

// Unfit searchers are relieved by fit marines on station, then by fit idle ones; the rest go off
// duty.
void relieve_unfit_searchers(GAMER_CLASS& record, marine_watch& watch)
{
    // With three unfit searchers, two fit marines on station and one fit idle, the station gives
    // two and the idle pool one. Relieved marines go to the unfit idle pool, which nobody is drawn
    // from.
    for (marine_pool* relief : {&watch.stationFit, &watch.idleFit}) {
        while (!watch.searchingUnfit.empty() && !relief->empty()) {
            reassign_marine(record, *relief, watch.searchingFit, ASSIGN_SEARCHING);
            reassign_marine(record, watch.searchingUnfit, watch.idleUnfit, ASSIGN_OFF_DUTY);
        }
    }
    while (!watch.searchingUnfit.empty())
        reassign_marine(record, watch.searchingUnfit, watch.idleUnfit, ASSIGN_OFF_DUTY);
}

void send_searchers(GAMER_CLASS& record, marine_watch& watch, int needed)
{
    // Only the shortfall is filled. When needed is 0 nobody is moved, and searchers already out
    // are not called back here.
    for (marine_pool* supply : {&watch.stationFit, &watch.idleFit}) {
        while (watch.searchingFit.size() < needed && !supply->empty())
            reassign_marine(record, *supply, watch.searchingFit, ASSIGN_SEARCHING);
    }
}

// Unfit marines leave first, then fit idle ones fill the stations up to ten. Those preparing for
// combat or ready to deploy count as on station.
void man_the_stations(GAMER_CLASS& record, marine_watch& watch)
{
    while (!watch.stationUnfit.empty())
        reassign_marine(record, watch.stationUnfit, watch.idleUnfit, ASSIGN_OFF_DUTY);
    while (watch.stationFit.size() < marines_wanted_on_station && !watch.idleFit.empty())
        reassign_marine(record, watch.idleFit, watch.stationFit, ASSIGN_ON_STATION);
}

// The mark makes a lasting condition report once. It is removed when the condition ends, so the
// next occurrence reports again.
void combat_report_while(GAMER_CLASS& record, bool condition, int id)
{
    const bool given = record.reportGiven(id, 0, 0);
    if (condition && !given) {
        record.queueReport(speaker_combat, id);
        record.markReportGiven(id, 0, 0);
    } else if (!condition && given) {
        record.clearReportGiven(id, 0, 0);
    }
}

// Given once while the first condition holds; re-armed only when the second holds.
void combat_report_until(GAMER_CLASS& record, bool condition, bool cleared, int id)
{
    if (condition)
        combat_report_while(record, true, id);
    else if (cleared)
        combat_report_while(record, false, id);
}

}  // namespace

void GAMER_CLASS::marineSecurityStep()
{
    const int escaped = countEscapedCaptives();
    const int intruders = countIntrudersAboard();
    const int needed = escaped + intruders >= 1 ? searchers_needed_with_hostiles : 0;
    marine_watch watch = sort_marines(*this);
    // This must be read before the passes below move anyone, or a search starting now could not be
    // told from one already running.
    const bool searched_before = !watch.searchingFit.empty() || !watch.searchingUnfit.empty();

    // The order matters: relief comes first so that only missing searchers are added, and the
    // stations come last because both earlier passes may take marines from them.
    relieve_unfit_searchers(*this, watch);
    send_searchers(*this, watch, needed);
    man_the_stations(*this, watch);

    const bool fit_searching = !watch.searchingFit.empty();
    combat_report_while(*this, escaped >= 1, 299);
    combat_report_while(*this, intruders >= 1, 300);
    // The start of a search is true for one step only, so its mark has to outlast it and is
    // cleared once no fit searcher is left. Report 302 works the other way round: hostiles with no
    // fit searcher raise it, and a fit searcher clears it.
    combat_report_until(*this, !searched_before && fit_searching, !fit_searching, 301);
    combat_report_until(*this, needed > 0 && !fit_searching, fit_searching, 302);
}

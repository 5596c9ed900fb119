// The flight deck's crew manager: two fit flight engineers on every readying fighter, the
// unfit relieved, and ten at the fighters or on station.
#include "core/random.h"
#include "ship/craft_crew.h"
#include "ship/crew_table.h"
#include "ship/reports.h"

namespace {

constexpr int flteng_combat_officer = 5;
constexpr int flteng_no_reserve_report = 293;
constexpr int flteng_per_fighter = 2;
constexpr int flteng_wanted_at_work = 10;

// Engineers of one class; a draw takes one out at random.
class flteng_pool {
public:
    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    void add(int slot) { slots_[count_++] = slot; }
    // The pool must not be empty, or the modulus divides by zero; callers test empty() first.
    int draw() { return takeAt(game_rand() % count_); }
    // Takes out the first engineer holding the code; -1 when none does.
    int takeHolding(const GAMER_CLASS& record, int code)
    {
        for (int i = 0; i < count_; ++i) {
            if (record.personAssignment(slots_[i]) == code)
                return takeAt(i);
        }
        return -1;
    }

private:
    int takeAt(int at)
    {
        const int slot = slots_[at];
        // The last entry fills the gap, so the order changes: taking the first of 4, 7, 9 leaves
        // 9, 7.
        slots_[at] = slots_[--count_];
        return slot;
    }

    // Room for the whole group, as add() checks no bound; this relies on no slot being listed
    // twice.
    int slots_[crew_flight_engineers.size] = {};
    int count_ = 0;
};

// An active engineer stands in at most one pool. A slot drawn from one is listed again only
// through flteng_assign.
struct flteng_deck {
    flteng_pool readyingFit;
    flteng_pool readyingUnfit;
    flteng_pool stationFit;
    flteng_pool stationUnfit;
    flteng_pool idleFit;
    flteng_pool idleUnfit;
};

// The ailment limit is inclusive, the health limit is not: with 25 and 74, ailment 25 passes and
// health 74 fails.
bool flteng_fit(const PERSON_CLASS& engineer, int ailment_limit, int health_limit)
{
    return engineer.getAilment() <= ailment_limit && engineer.getHealth() > health_limit;
}

bool flteng_readying(int16_t code)
{
    return code >= ASSIGN_READYING_FC && code < ASSIGN_READYING_FC + craft_records_per_kind;
}

// Puts the engineer into the pool of his present assignment; other assignments are not counted.
void flteng_sort(const GAMER_CLASS& record, flteng_deck& deck, int slot)
{
    const PERSON_CLASS* const engineer = record.crewMember(slot);
    if (engineer == nullptr || !engineer->isActive())
        return;
    const int16_t code = engineer->getAssignment();
    // Off duty the limits are stricter (15 and 84), so an engineer relieved at health 74 is not
    // called back until it is above 84.
    const bool fit_at_work = flteng_fit(*engineer, 25, 74);
    if (flteng_readying(code))
        (fit_at_work ? deck.readyingFit : deck.readyingUnfit).add(slot);
    else if (code == ASSIGN_ON_STATION)
        (fit_at_work ? deck.stationFit : deck.stationUnfit).add(slot);
    else if (code == ASSIGN_OFF_DUTY)
        (flteng_fit(*engineer, 15, 84) ? deck.idleFit : deck.idleUnfit).add(slot);
}

flteng_deck flteng_muster(const GAMER_CLASS& record)
{
    flteng_deck deck;
    for (int i = 0; i < crew_flight_engineers.size; ++i)
        flteng_sort(record, deck, crew_flight_engineers.first_slot + i);
    return deck;
}

// The slot must already be out of its pool, or it would be listed twice. Sorting after the change
// files it under the new code.
void flteng_assign(GAMER_CLASS& record, flteng_deck& deck, int slot, int16_t code)
{
    record.assignPerson(slot, code);
    flteng_sort(record, deck, slot);
}

// Engineers still readying a fighter that no longer needs them go back: the fit on station, the
// unfit off duty.
void flteng_release(GAMER_CLASS& record, flteng_deck& deck, int n)
{
    const int code = ASSIGN_READYING_FC + n;
    for (int slot = deck.readyingFit.takeHolding(record, code); slot >= 0; slot = deck.readyingFit.takeHolding(record, code))
        flteng_assign(record, deck, slot, ASSIGN_ON_STATION);
    for (int slot = deck.readyingUnfit.takeHolding(record, code); slot >= 0;
         slot = deck.readyingUnfit.takeHolding(record, code))
        flteng_assign(record, deck, slot, ASSIGN_OFF_DUTY);
}

// Counts from the record, not the pools, so an unfit engineer at the fighter fills a place too.
int flteng_count_on(const GAMER_CLASS& record, int n)
{
    int count = 0;
    for (int i = 0; i < crew_flight_engineers.size; ++i) {
        if (record.personAssignment(crew_flight_engineers.first_slot + i) == ASSIGN_READYING_FC + n)
            ++count;
    }
    return count;
}

// Tops the crew up to two, drawing from the station until it has no fit engineer left, then from
// off duty. If both run out, the fighter stays short.
void flteng_man_fighter(GAMER_CLASS& record, flteng_deck& deck, int n)
{
    const auto code = static_cast<int16_t>(ASSIGN_READYING_FC + n);
    int crew = flteng_count_on(record, n);
    for (flteng_pool* supply : {&deck.stationFit, &deck.idleFit}) {
        for (; crew < flteng_per_fighter && !supply->empty(); ++crew)
            flteng_assign(record, deck, supply->draw(), code);
    }
}

void flteng_fighters(GAMER_CLASS& record, flteng_deck& deck)
{
    const int count = craft_fighter_count(record);
    // Index order matters: engineers released by fighter 0 can man fighter 1 in the same pass.
    for (int n = 0; n < count; ++n) {
        const int16_t state = record.fighters[n].state;
        if (state == CRAFT_READY || state == CRAFT_ENGINEERING || state == CRAFT_OFFLINE)
            flteng_release(record, deck, n);
        else if (state == CRAFT_READYING)
            flteng_man_fighter(record, deck, n);
    }
}

// Each unfit engineer at a fighter is relieved while a fit one can take his place; without a
// relief he stays where he is.
void flteng_relieve_unfit(GAMER_CLASS& record, flteng_deck& deck)
{
    for (flteng_pool* relief : {&deck.stationFit, &deck.idleFit}) {
        // Each swap uses up one engineer from both pools. Whoever fails the working limits also
        // fails the off-duty ones, so the relieved cannot return as relief.
        while (!deck.readyingUnfit.empty() && !relief->empty()) {
            const int tired = deck.readyingUnfit.draw();
            // Read before he goes off duty, as it names the fighter his relief takes over.
            const int16_t code = record.personAssignment(tired);
            flteng_assign(record, deck, relief->draw(), code);
            flteng_assign(record, deck, tired, ASSIGN_OFF_DUTY);
        }
    }
}

// The unfit leave the station even without a replacement, but those still at fighters count as at
// work. With 4 fit on station and 3 fit and 1 unfit at fighters, 8 are at work and up to 2 are
// called in. A surplus over ten is not sent back.
void flteng_man_station(GAMER_CLASS& record, flteng_deck& deck)
{
    while (!deck.stationUnfit.empty())
        flteng_assign(record, deck, deck.stationUnfit.draw(), ASSIGN_OFF_DUTY);
    const auto at_work = [&deck] {
        return deck.stationFit.size() + deck.readyingFit.size() + deck.readyingUnfit.size();
    };
    while (at_work() < flteng_wanted_at_work && !deck.idleFit.empty())
        flteng_assign(record, deck, deck.idleFit.draw(), ASSIGN_ON_STATION);
}

}  // namespace

void GAMER_CLASS::flightEngineerStep()
{
    // The pools are filled once and updated by each move. Fighters and reliefs draw on the station
    // first, so it is refilled last.
    flteng_deck deck = flteng_muster(*this);
    // Tested before any moves; an unfit engineer off duty still counts as reserve.
    if (deck.idleFit.empty() && deck.idleUnfit.empty())
        report_once_on_station(*this, flteng_combat_officer, flteng_no_reserve_report);
    flteng_fighters(*this, deck);
    flteng_relieve_unfit(*this, deck);
    flteng_man_station(*this, deck);
}

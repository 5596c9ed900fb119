// The medical officer's and the chief engineer's duty rotations: tired persons are relieved and
// sent to rest, enough fit ones search or stand by, and the chief engineer picks the next repair.
#include <array>

#include "core/random.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"
#include "ship/repair_choice.h"
#include "ship/reports.h"

namespace {

constexpr int duty_crew_size = 20;
constexpr int duty_medical_officer = 6;
constexpr int duty_chief_engineer = 1;
constexpr int duty_searchers_wanted = 5;
constexpr int duty_standing_wanted = 10;
constexpr int duty_no_searcher_report = 343;
constexpr int duty_short_handed_report = 438;

enum duty_class : int {
    duty_tired_busy,  // a tired searcher or worker
    duty_busy,
    duty_tired_standing,
    duty_fit_standing,
    duty_resting,
    duty_rested,
    duty_none,
    duty_class_count = duty_none,
};

// The persons of one class by crew index 0-19, drawn at random. A person who ignores an order is
// dropped from every class, so a loop over a class always ends.
class duty_pool {
public:
    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    bool has(int index) const { return members_[index]; }
    void add(int index)
    {
        if (!members_[index]) {
            members_[index] = true;
            ++count_;
        }
    }
    void remove(int index)
    {
        if (members_[index]) {
            members_[index] = false;
            --count_;
        }
    }
    // A member drawn at random; he stays a member until an order moves him.
    int pick() const
    {
        int k = game_rand() % count_;
        for (int index = 0;; ++index) {
            if (members_[index] && k-- == 0)
                return index;
        }
    }

private:
    std::array<bool, duty_crew_size> members_ = {};
    int count_ = 0;
};

// A crew and which of its codes are busy work (searching, or a repair or decontamination job).
struct duty_kind {
    crew_group group;
    bool (*busy)(int16_t code);
};

bool duty_medic_busy(int16_t code)
{
    return code == ASSIGN_SEARCHING;
}

bool duty_engineer_busy(int16_t code)
{
    return (code >= ASSIGN_REPAIR && code < gamer_ship_systems) ||
           (code >= ASSIGN_DECK_DECON && code < ASSIGN_DECK_DECON + gamer_deck_count);
}

constexpr duty_kind duty_medics{crew_medics, duty_medic_busy};
constexpr duty_kind duty_engineers{crew_system_engineers, duty_engineer_busy};

bool duty_tired(const PERSON_CLASS& person)
{
    return person.getAilment() > 25 || person.getHealth() < 75;
}

bool duty_unrested(const PERSON_CLASS& person)
{
    return person.getAilment() > 15 || person.getHealth() < 85;
}

duty_class duty_class_of(const duty_kind& kind, const PERSON_CLASS& person)
{
    const int16_t code = person.getAssignment();
    if (kind.busy(code))
        return duty_tired(person) ? duty_tired_busy : duty_busy;
    if (code == ASSIGN_ON_STATION)
        return duty_tired(person) ? duty_tired_standing : duty_fit_standing;
    if (code == ASSIGN_OFF_DUTY)
        return duty_unrested(person) ? duty_resting : duty_rested;
    return duty_none;
}

// One crew sorted into its classes; every order given through it keeps the classes current.
class duty_roster {
public:
    duty_roster(GAMER_CLASS& record, const duty_kind& kind) : record_(record), kind_(kind)
    {
        for (int index = 0; index < duty_crew_size; ++index) {
            const PERSON_CLASS* const person = this->person(index);
            const duty_class c = person != nullptr ? duty_class_of(kind_, *person) : duty_none;
            if (c != duty_none)
                pools_[c].add(index);
        }
    }

    duty_pool& operator[](duty_class c) { return pools_[c]; }
    int size(duty_class c) const { return pools_[c].size(); }

    PERSON_CLASS* person(int index) const
    {
        return record_.crew[static_cast<size_t>(kind_.group.first_position + index)].get();
    }

    // Gives the person the code and files him under his new class; false, and he is in no
    // class any more, when the order left his class as it was.
    bool order(int index, duty_class from, int16_t code)
    {
        PERSON_CLASS& person = *this->person(index);
        pools_[from].remove(index);
        person.setAssignment(code);
        const duty_class to = duty_class_of(kind_, person);
        if (to == from || to == duty_none)
            return false;
        pools_[to].add(index);
        return true;
    }

    // A person drawn from one class gets the code.
    void orderPicked(duty_class from, int16_t code) { order(pools_[from].pick(), from, code); }

    // Everyone of the class, in index order, gets the code.
    void orderAll(duty_class from, int16_t code)
    {
        for (int index = 0; index < duty_crew_size; ++index) {
            if (pools_[from].has(index))
                order(index, from, code);
        }
    }

    // Tired busy persons drawn at random are relieved by persons drawn from the supply, who take
    // over their work; the tired go off duty. A relief who ignores the order relieves nobody.
    void relieveTired(duty_class supply)
    {
        while (!pools_[duty_tired_busy].empty() && !pools_[supply].empty()) {
            const int tired = pools_[duty_tired_busy].pick();
            const int relief = pools_[supply].pick();
            if (order(relief, supply, person(tired)->getAssignment()))
                order(tired, duty_tired_busy, ASSIGN_OFF_DUTY);
        }
    }

private:
    GAMER_CLASS& record_;
    const duty_kind& kind_;
    std::array<duty_pool, duty_class_count> pools_;
};

int duty_searching(const duty_roster& roster)
{
    return roster.size(duty_busy) + roster.size(duty_tired_busy);
}

int duty_engineers_standing(const duty_roster& roster)
{
    return roster.size(duty_fit_standing) + roster.size(duty_busy) + roster.size(duty_tired_busy);
}

// Rested engineers picked at random stand by until ten fit ones stand by or work; an empty post
// is never called.
void duty_call_rested_engineers(duty_roster& engineers)
{
    duty_pool& rested = engineers[duty_rested];
    while (engineers.size(duty_fit_standing) + engineers.size(duty_busy) < duty_standing_wanted && !rested.empty()) {
        const int index = rested.pick();
        if (engineers.person(index)->isReal())
            engineers.order(index, duty_rested, ASSIGN_ON_STATION);
        else
            rested.remove(index);
    }
}

}  // namespace

void GAMER_CLASS::medicRotation()
{
    duty_roster medics(*this, duty_medics);
    medics.relieveTired(duty_fit_standing);
    medics.relieveTired(duty_rested);
    medics.orderAll(duty_tired_busy, ASSIGN_OFF_DUTY);
    for (const duty_class supply : {duty_fit_standing, duty_rested}) {
        while (duty_searching(medics) < duty_searchers_wanted && !medics[supply].empty())
            medics.orderPicked(supply, ASSIGN_SEARCHING);
    }
    medics.orderAll(duty_tired_standing, ASSIGN_OFF_DUTY);
    while (medics.size(duty_fit_standing) + duty_searching(medics) < duty_standing_wanted && !medics[duty_rested].empty())
        medics.orderPicked(duty_rested, ASSIGN_ON_STATION);
    if (duty_searching(medics) == 0)
        report_once_on_station(*this, duty_medical_officer, duty_no_searcher_report);
}

void GAMER_CLASS::engineerRotation()
{
    duty_roster engineers(*this, duty_engineers);
    engineers.relieveTired(duty_fit_standing);
    engineers.relieveTired(duty_rested);
    engineers.orderAll(duty_tired_standing, ASSIGN_OFF_DUTY);
    if (duty_engineers_standing(engineers) < duty_standing_wanted)
        duty_call_rested_engineers(engineers);
    if (!man_next_repair(*this, engineers.size(duty_fit_standing)))
        return;
    if (duty_engineers_standing(engineers) < duty_standing_wanted)
        report_once_on_station(*this, duty_chief_engineer, duty_short_handed_report);
}

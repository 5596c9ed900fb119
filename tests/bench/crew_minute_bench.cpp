// A game minute of the whole crew: 247 person ticks and five walking rounds (each person walks
// with chance 3 in 5 a round, the ten hidden repair crews always), over a ship of 109 rooms.
// Reports the time per minute and the allocations per minute in the sanitizer build.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/random.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/rooms.h"
#include "support/allocation_watch.h"

namespace {

constexpr int ship_rooms = 109;
constexpr int walking_rounds = 5;
constexpr int first_hidden_crew = 37;
constexpr int hidden_crews = 10;

// The crew table's classes by position, recruited for their slot ids.
std::unique_ptr<PERSON_CLASS> recruit_position(int position)
{
    // The ten hidden positions 37 to 46 repeat the slot ids 27 to 36, and later positions continue
    // from there: position 47 gets slot 37.
    const auto slot = static_cast<int16_t>(position < 37 ? position : position - 10);
    if (position == 0) {
        auto p = std::make_unique<ALTER_EGO_CLASS>();
        p->recruit(slot);
        return p;
    }
    // The tests form a ladder of upper bounds, so each range starts where the one before it ended
    // and the order must stay: this one takes positions 1 to 8, the next 9 to 16.
    if (position <= 8) {
        auto p = std::make_unique<COMMS_OFFICER_CLASS>();
        p->recruit(slot);
        return p;
    }
    if (position <= 16) {
        auto p = std::make_unique<ROGUE_CLASS>();
        p->recruit(slot);
        return p;
    }
    // Positions 17 to 46, which take in the hidden repair crews as well as the engineers whose
    // slot ids they share.
    if (position <= 46) {
        auto p = std::make_unique<SYSTEM_ENGINEER_CLASS>();
        p->recruit(slot);
        return p;
    }
    if (position <= 66) {
        auto p = std::make_unique<FLIGHT_ENGINEER_CLASS>();
        p->recruit(slot);
        return p;
    }
    if (position <= 86) {
        auto p = std::make_unique<MEDIC_CLASS>();
        p->recruit(slot);
        return p;
    }
    if (position <= 126) {
        auto p = std::make_unique<MARINE5_CLASS>();
        p->reset(slot);
        return p;
    }
    if (position <= 166) {
        auto p = std::make_unique<GUEST_CLASS>();
        p->setName(slot, "Visitor");
        return p;
    }
    if (position <= 206) {
        auto p = std::make_unique<PRISONER_CLASS>();
        p->init(slot, false);
        return p;
    }
    // Whatever is left, from position 207 up.
    auto p = std::make_unique<INTRUDER_CLASS>();
    p->init(slot, false);
    return p;
}

// Rooms 0-108 as a tree (room i hangs off room (i - 1) / 3) with the quarters, medibay, galley,
// hold and deployment bay the crew walks to; the whole crew on board and at work.
class CrewShip {
public:
    CrewShip()
    {
        record_.condition = 2;
        // Every room has to exist before the exits are linked, because the next loop indexes both
        // ends of each link.
        for (int16_t id = 0; id < ship_rooms; ++id)
            rooms_.push_back(make_room(id));
        // Room 0 is the root and has no parent, so the loop starts at 1. Rooms 4, 5 and 6 all hang
        // off room 1, and each link is added in both directions so that the crew can walk back.
        for (int id = 1; id < ship_rooms; ++id) {
            rooms_[id]->addExit(rooms_[(id - 1) / 3].get());
            rooms_[(id - 1) / 3]->addExit(rooms_[id].get());
        }
        gamer = &record_;
        for (int position = 0; position < crew_position_count; ++position) {
            record_.crew[position] = recruit_position(position);
            PERSON_CLASS& person = *record_.crew[position];
            // The remainder spreads 247 people over 109 rooms: positions 0, 109 and 218 start in
            // room 0, rooms 0 to 28 get three people and the others two.
            person.setLocation(rooms_[position % ship_rooms].get());
            person.setAssignment(position % 4 == 0 ? ASSIGN_OFF_DUTY : ASSIGN_ON_STATION);
        }
        // The first eight intruders are marked as escaped. This must follow the loop above, which
        // gives every position an ordinary assignment.
        for (int position = 207; position < 215; ++position)
            record_.crew[position]->setAssignment(ASSIGN_ESCAPED);
    }
    // Copying is ruled out because the global gamer and the rooms hold addresses of members of
    // this object; a copy's rooms would still refer to the original's stocks.
    CrewShip(const CrewShip&) = delete;
    CrewShip& operator=(const CrewShip&) = delete;
    ~CrewShip() { gamer = nullptr; }

    void minute()
    {
        // Everyone ticks before anyone walks, so the first round starts from the state that the
        // complete set of ticks left.
        for (const auto& person : record_.crew)
            person->tick();
        for (int round = 0; round < walking_rounds; ++round) {
            for (int position = 0; position < crew_position_count; ++position) {
                const bool hidden = position >= first_hidden_crew && position < first_hidden_crew + hidden_crews;
                // The hidden test comes first and short-circuits, so no random number is drawn
                // here for those ten: a round draws 237 numbers at this point. Swapping the two
                // conditions would shift the random sequence and change the walks.
                if (hidden || game_rand() % 5 < 3)
                    record_.crew[position]->walkStep();
            }
        }
    }

private:
    std::unique_ptr<LOCATION> make_room(int16_t id)
    {
        const auto* condition = &record_.condition;
        switch (id) {
        case room_galley:
        case room_medibay:
            // Galley and medibay share one class and the same two counters; only the medibay
            // carries the medical flag.
            return std::make_unique<GALLEY_CLASS>(id, 30, id == room_medibay ? ROOM_MEDICAL : 0, "GALLEY", -1,
                                                  condition, nullptr, &food_, &bay_free_);
        case room_troop_deployment_bay:
            return std::make_unique<TROOP_DEPLOYMENT_BAY_CLASS>(id, 30, ROOM_DEPLOY, "BAY", -1, condition, nullptr,
                                                                &gear_, &bay_free_);
        case room_officers_quarters:
        case room_personnel_quarters_1:
        case room_troop_quarters:
        case room_personnel_quarters_2:
        case room_guest_quarters:
        case room_fitness_center:
        case room_library:
            return std::make_unique<LOCATION>(id, 40, ROOM_REST, "QUARTERS", -1, condition, nullptr);
        default:
            return std::make_unique<LOCATION>(id, 30, ROOM_SUPPLY, "ROOM", -1, condition, nullptr);
        }
    }

    GAMER_CLASS record_;
    std::vector<std::unique_ptr<LOCATION>> rooms_;
    // These stocks are passed to the rooms by address and start near the int16_t limit of 32767.
    // Nothing in minute() refills them, so any use carries over from one iteration to the next.
    int16_t food_ = 30000;
    int16_t gear_ = 30000;
    int16_t bay_free_ = 1000;
};

void BM_crew_minute(benchmark::State& state)
{
    // Seeded before the ship is built, so that any numbers drawn while recruiting repeat from run
    // to run too.
    game_srand(12345);
    CrewShip ship;
    // The first hour gives the crew's reports, each queued once; after it a minute allocates
    // nothing.
    for (int minute = 0; minute < 60; ++minute)
        ship.minute();
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    long minutes = 0;
    for (auto _ : state) {
        const long before = test_support::allocations_so_far();
        ship.minute();
        allocations += test_support::allocations_so_far() - before;
        ++minutes;
    }
    if (counted && allocations != 0)
        state.SkipWithError("a minute allocated");
    // A plain average without rate flags: a single allocation in 10000 minutes shows as 0.0001.
    state.counters["allocations_per_minute"] =
        benchmark::Counter(minutes > 0 ? static_cast<double>(allocations) / static_cast<double>(minutes) : 0.0);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(counted ? "allocations counted" : "allocations not counted in this build");
}
// The fixed iteration count makes the crew age equally in each run, 60 warm-up minutes and then
// 10000 timed ones, instead of depending on the machine's speed.
BENCHMARK(BM_crew_minute)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

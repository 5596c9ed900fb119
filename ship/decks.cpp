#include <array>

#include "ship/gamer.h"
#include "ship/rooms.h"
#include "ship/ship_damage.h"

namespace {

constexpr int decks_medical_officer = 6;
constexpr int decks_all_clean_report = 320;

// A deck's rooms by id. The turbo shaft (room 1) joins every deck, so a walk along the exits
// from one deck would reach the others: the decks go by their id ranges instead.
struct deck_rooms {
    int first;
    int last;
};
constexpr std::array<deck_rooms, gamer_deck_count> decks_rooms{{{1, 12}, {13, 21}, {22, 49}, {50, 58}}};

bool deck_valid(int deck)
{
    return deck >= 0 && deck < gamer_deck_count;
}

}  // namespace

void GAMER_CLASS::irradiateDeck(int deck)
{
    if (!deck_valid(deck))
        return;
    for (int id = decks_rooms[deck].first; id <= decks_rooms[deck].last; ++id) {
        if (LOCATION* const room = ship_room(*this, id))
            room->setCaps(ROOM_CONTAMINATED);
    }
    updateCondition();
}

void GAMER_CLASS::decontaminateDeck(int deck)
{
    if (!deck_valid(deck))
        return;
    for (int id = decks_rooms[deck].first; id <= decks_rooms[deck].last; ++id) {
        if (LOCATION* const room = ship_room(*this, id))
            room->clearCaps(ROOM_CONTAMINATED);
    }
    if (systems_crew_on_station(*this, decks_medical_officer) && !anyDeckIrradiated())
        queueReport(decks_medical_officer, decks_all_clean_report);
    updateCondition();
}

bool GAMER_CLASS::deckIrradiated(int deck)
{
    if (!deck_valid(deck))
        return false;
    for (int id = decks_rooms[deck].first; id <= decks_rooms[deck].last; ++id) {
        LOCATION* const room = ship_room(*this, id);
        if (room != nullptr && (room->capabilities() & ROOM_CONTAMINATED) != 0)
            return true;
    }
    return false;
}

bool GAMER_CLASS::anyDeckIrradiated()
{
    for (int deck = 0; deck < gamer_deck_count; ++deck) {
        if (deckIrradiated(deck))
            return true;
    }
    return false;
}

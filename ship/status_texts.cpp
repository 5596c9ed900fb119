/*
 * Builds the display texts for what a crew member is doing and what the member is called.
 * personStatusText handles the assignments that depend on the person or the game and leaves the
 * rest to assignment_text, which searches the code tables in a fixed order and stops at the first
 * match. crewName picks the name by slot and class. Both methods return a static buffer of their
 * own, which their next call overwrites, so a caller that needs two texts at once must copy the
 * first.
 */
#include "ship/status_texts.h"

#include <cstdio>
#include <cstring>

#include "core/nav_chart.h"
#include "core/text_table.h"
#include "ship/crew_classes.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"
#include "ship/rooms.h"

namespace {

constexpr const char* status_text_none = "- - - - -";

// A range of assignment codes and the key of its text.
struct repair_deck_range {
    int first_system;
    int last_system;
    // A single code outside the range that shows the same deck text.
    int16_t decontamination;
    const char* key;
};

// Codes 0 to 64 are the ids of the ship's systems, so a repair assignment is simply the number of
// the system.
constexpr repair_deck_range repair_decks[] = {
    {0, 11, ASSIGN_DECK_DECON, "PAPI_REPAIRSDECK1"},
    {12, 23, ASSIGN_DECK_DECON + 1, "PAPI_REPAIRSDECK2"},
    {24, 55, ASSIGN_DECK_DECON + 2, "PAPI_REPAIRSDECK3"},
    {56, 64, ASSIGN_DECK_DECON + 3, "PAPI_REPAIRSDECK4"},
};

// Codes that stand for one craft each: "<prefix><n><suffix>" or the key first.
struct craft_code_range {
    int first;
    int last;
    int base;       // the number shown is code - base
    const char* format;
    const char* key;  // null: the format has no text
    // Must agree with format: true when the %s comes before the %d, since the arguments are passed
    // in that order.
    bool key_first;
};

// Each row covers 16 codes, one for each craft. Code 763 falls in the second row and gives 763 -
// 760, so it shows as FC3 with the copilot text.
constexpr craft_code_range craft_codes[] = {
    {745, 760, 744, "FC%d %s", "PAPI_PILOT", false},
    {761, 776, 760, "FC%d %s", "PAPI_COPILOT", false},
    {777, 792, 776, "FC%d %s", "PAPI_EVACPOD", false},
    {793, 808, 792, "%s FC%d", "PAPI_READYING", true},
    {842, 857, 841, "SC %d", nullptr, false},
    {863, 878, 862, "%s SC%d", "PAPI_HIJACKED", true},
    {883, 898, 882, "OC %d", nullptr, false},
};

// Craft repairs: the code's craft number is (code - first) / systems + 1.
struct craft_repair_range {
    int first;
    int last;
    int systems;
    const char* format;
};

// Each row covers 16 craft with a block of codes apiece, one code for each system: 16 x 16, 16 x
// 12 and 16 x 14.
constexpr craft_repair_range craft_repairs[] = {
    {65, 320, 16, "%s FC%d"},
    {321, 512, 12, "%s SC%d"},
    {513, 736, 14, "%s OC%d"},
};

struct keyed_code {
    int code;
    const char* key;
};

constexpr keyed_code keyed_codes[] = {
    {ASSIGN_ON_STATION, "PAPI_ONSTATION"}, {ASSIGN_TRANSPORTER, "PAPI_TRANSPORTER"},
    {ASSIGN_SEARCHING, "PAPI_SEARCHING"},  {ASSIGN_DETENTION, "PAPI_DETENTION"},
    {ASSIGN_ESCAPED, "PAPI_ESCAPED"},      {ASSIGN_READY_TO_DEPLOY, "PAPI_READYTODEPLOY"},
    {ASSIGN_EXTRACT, "PAPI_EXTRACT"},
};

// Everybody but the named crew and the guests: a key and the number within the group.
struct numbered_group {
    int first_slot;
    int last_slot;
    const char* key;
};

// Slots 117 to 156 are left out; crewName names guests by their class before it comes to this
// table.
constexpr numbered_group numbered_groups[] = {
    {17, 36, "PAPI_SE"},       {37, 56, "PAPI_FE"},       {57, 76, "PAPI_MEDIC"},
    {77, 116, "PAPI_MARINE"},  {157, 196, "PAPI_PRISONER"}, {197, 236, "PAPI_INTRUDER"},
};

void put_text(char* buffer, size_t size, const char* text)
{
    // The text goes through "%s" so that a percent sign in it is not taken for a format. Text too
    // long for the buffer is cut and still terminated.
    std::snprintf(buffer, size, "%s", text);
}

void put_key_text(char* buffer, size_t size, const char* key)
{
    put_text(buffer, size, text_lookup(key));
}

// A text field of a record, which need not be terminated.
template <size_t N>
void put_field(char* buffer, size_t size, const char (&field)[N])
{
    // strnlen stops at the end of the field, and the precision keeps snprintf from reading past it
    // when there is no terminator.
    std::snprintf(buffer, size, "%.*s", static_cast<int>(strnlen(field, N)), field);
}

// The dead show nothing unless they are being cloned or their cloning is suspended, because
// personStatusText still has a text for those two.
bool shows_nothing(const PERSON_CLASS& person)
{
    const int16_t flags = person.getFlags();
    if ((flags & PERSON_EMPTY) != 0)
        return true;
    return (flags & PERSON_DEAD) != 0 && (flags & (PERSON_CLONING | PERSON_CLONING_SUSPENDED)) == 0;
}

bool combat_officer_on_station(const GAMER_CLASS& record)
{
    // The fifth officer slot.
    return record.personAssignment(crew_officers.first_slot + 4) == ASSIGN_ON_STATION;
}

}  // namespace

// Writes the waiting time, or the plain preparation text when less than a minute is left.
void preparation_text(char* buffer, size_t size, int minutes, bool officer_on_station)
{
    if (minutes < 1) {
        put_key_text(buffer, size, "PAPI_PREPFORCOMBAT");
        return;
    }
    // With the officer on station the time shown is a fifth, rounded up: 12 minutes become 16 / 5
    // = 3, and 1 stays 1, so the text never shows 0 minutes.
    if (officer_on_station)
        minutes = (minutes + 4) / 5;
    std::snprintf(buffer, size, "%s %d MIN%s", text_lookup("PAPI_READYIN"), minutes, minutes >= 2 ? "S" : "");
}

// Every code yields a text: one that no table holds ends at the status-unknown text on the last
// line.
void assignment_text(char* buffer, size_t size, int code)
{
    for (const keyed_code& keyed : keyed_codes) {
        if (code == keyed.code) {
            put_key_text(buffer, size, keyed.key);
            return;
        }
    }
    for (const craft_code_range& range : craft_codes) {
        if (code < range.first || code > range.last)
            continue;
        const int n = code - range.base;
        if (range.key == nullptr)
            std::snprintf(buffer, size, range.format, n);
        else if (range.key_first)
            std::snprintf(buffer, size, range.format, text_lookup(range.key), n);
        else
            std::snprintf(buffer, size, range.format, n, text_lookup(range.key));
        return;
    }
    for (const repair_deck_range& deck : repair_decks) {
        if ((code >= deck.first_system && code <= deck.last_system) || code == deck.decontamination) {
            put_key_text(buffer, size, deck.key);
            return;
        }
    }
    for (const craft_repair_range& range : craft_repairs) {
        if (code >= range.first && code <= range.last) {
            // Integer division maps a block of system codes to one craft: 85 gives 20 / 16 + 1 =
            // 2, and 80, the last code of the first fighter, gives 15 / 16 + 1 = 1.
            const int craft = (code - range.first) / range.systems + 1;
            std::snprintf(buffer, size, range.format, text_lookup("PAPI_REPAIRSON"), craft);
            return;
        }
    }
    put_key_text(buffer, size, "PAPI_STATUSUKNOWN");
}

const char* GAMER_CLASS::personStatusText(int slot)
{
    static char text[status_text_size];
    PERSON_CLASS* person = crewMember(slot);
    // The null test must come first, since shows_nothing reads the person's flags.
    if (person == nullptr || shows_nothing(*person)) {
        put_text(text, sizeof text, status_text_none);
        return text;
    }
    const int16_t flags = person->getFlags();
    switch (const int16_t code = person->getAssignment()) {
    case ASSIGN_AWAY:
        // Without a loaded chart the mission target cannot be looked up, so a fixed word stands
        // in.
        put_text(text, sizeof text, navdata_root != nullptr ? navdata_root->find(person->missionTarget) : "SPACE");
        break;
    case ASSIGN_MEDIBAY:
        // While a clone is growing, health serves as the percentage of completion. The running
        // state is tested before the suspended one and wins if both flags are set.
        if ((flags & PERSON_CLONING) != 0)
            std::snprintf(text, sizeof text, "%d%% %s", person->getHealth(), text_lookup("PAPI_COMPLETE"));
        else if ((flags & PERSON_CLONING_SUSPENDED) != 0)
            put_key_text(text, sizeof text, "PAPI_SUSPENDED");
        else
            put_key_text(text, sizeof text, "PAPI_MEDIBAY");
        break;
    case ASSIGN_PREP_FOR_COMBAT:
        // onEvent(1) supplies the minutes of preparation left; the division by five happens only
        // in the text.
        preparation_text(text, sizeof text, person->onEvent(1), combat_officer_on_station(*this));
        break;
    case ASSIGN_OFF_DUTY:
        put_text(text, sizeof text, person->getLocation() != nullptr ? person->getLocation()->name() : "");
        break;
    default:
        assignment_text(text, sizeof text, code);
        break;
    }
    return text;
}

const char* GAMER_CLASS::crewName(int slot)
{
    static char text[status_text_size];
    const PERSON_CLASS* person = crewMember(slot);
    // Cleared on each call, so a missing person or a slot outside every group gives an empty text
    // and not the name from the call before.
    text[0] = '\0';
    if (person == nullptr)
        return text;
    // The player's name comes from the game record, not from the person object, though that object
    // must still exist.
    if (slot == 0) {
        put_field(text, sizeof text, name);
        return text;
    }
    const auto* officer = dynamic_cast<const OFFICER_CLASS*>(person);
    // The class alone does not decide: an officer object in a slot from the first system engineer
    // onwards is named by its group and number instead.
    if (officer != nullptr && slot < crew_system_engineers.first_slot) {
        put_text(text, sizeof text, officer->getName());
        return text;
    }
    if (const auto* guest = dynamic_cast<const GUEST_CLASS*>(person)) {
        put_field(text, sizeof text, guest->name);
        return text;
    }
    for (const numbered_group& group : numbered_groups) {
        if (slot >= group.first_slot && slot <= group.last_slot) {
            // Numbers start at 1 within each group: slot 79 is 79 - 77 + 1, so marine #3.
            std::snprintf(text, sizeof text, "%s #%d", text_lookup(group.key), slot - group.first_slot + 1);
            break;
        }
    }
    return text;
}

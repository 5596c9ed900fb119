#include <cstring>

#include "core/random_float.h"
#include "ship/crew_classes.h"
#include "ship/person_codec.h"
#include "ship/room_occupants.h"
#include "ship/rooms.h"

namespace {

constexpr int16_t guest_rest_rooms[] = {room_guest_quarters, room_fitness_center, room_library};
constexpr int16_t prisoner_rest_rooms[] = {room_detention_hold};

constexpr int16_t report_prisoner_escaped = 299;
constexpr char cleared_guest_name[] = "- - -";
constexpr char empty_guest_name[] = "Empty Guest";

bool is_crew(const PERSON_CLASS& person)
{
    return (person.getFlags() & PERSON_HOSTILE) == 0;
}

bool is_marine(int16_t personId)
{
    return personId >= crew_first_marine && personId <= crew_last_marine;
}

// Copies the text into the name field, cut to fit and always terminated.
void copy_name(char (&name)[guest_name_size], const char* text)
{
    const size_t length = text != nullptr ? strnlen(text, guest_name_size - 1) : 0;
    if (length > 0)
        std::memcpy(name, text, length);
    std::memset(name + length, 0, guest_name_size - length);
}

}  // namespace

// ---- Every hostile ----

void HOSTILE_CLASS::tick()
{
    if (idle())
        return;
    if (assignment == ASSIGN_ESCAPED && location != nullptr && locationId != room_planet && locationId != room_space) {
        if (!attack() && !sabotage())
            roam();
    }
    PERSON_CLASS::tick();
}

int16_t HOSTILE_CLASS::restRoom(int16_t index) const
{
    (void)index;
    return -1;
}

int16_t HOSTILE_CLASS::getFlags() const
{
    return static_cast<int16_t>(flags | PERSON_HOSTILE);
}

int16_t HOSTILE_CLASS::hostileWhileEscaped() const
{
    return assignment == ASSIGN_ESCAPED ? static_cast<int16_t>(flags | PERSON_HOSTILE) : flags;
}

bool HOSTILE_CLASS::attack()
{
    if (location == nullptr)
        return false;
    PERSON_CLASS* const victim = draw_occupant(*location, is_crew);
    if (victim == nullptr)
        return false;
    const int most = is_marine(victim->personId) ? 45 : 25;
    victim->takeDamage(static_cast<uint8_t>(5 + person_roll(most)));
    return true;
}

bool HOSTILE_CLASS::sabotage()
{
    if (person_roll(10) != 0 || location == nullptr)
        return false;
    const int systems = location->systems.count();
    if (systems == 0)
        return false;
    if (ship_system* const system = location->systems.at(static_cast<int16_t>(person_roll(systems))))
        ship_system_apply_damage(*system, 10 + person_roll(41));
    return true;
}

bool HOSTILE_CLASS::roam()
{
    if (!atDestination() || person_roll(5) != 0)
        return false;
    flee();
    return true;
}

// ---- Guests ----

void GUEST_CLASS::setAssignment(int16_t code)
{
    if (code != ASSIGN_ON_STATION && code != ASSIGN_OFF_DUTY) {
        PERSON_CLASS::setAssignment(code);
        return;
    }
    takeAssignment(code);
    setDestination(room_guest_quarters);
}

void GUEST_CLASS::save(std::ostream& out) const
{
    person_save_as(out, *this);
}

void GUEST_CLASS::load(std::istream& in)
{
    person_load_as(in, *this);
}

int16_t GUEST_CLASS::restRoom(int16_t index) const
{
    return crew_rest_room(guest_rest_rooms, index);
}

int16_t GUEST_CLASS::getFlags() const
{
    return hostileWhileEscaped();
}

void GUEST_CLASS::setName(int16_t id, const char* text)
{
    copy_name(name, text);
    init(id, false);
    skill = static_cast<uint8_t>(35 + person_roll(46));
}

void GUEST_CLASS::clear()
{
    copy_name(name, cleared_guest_name);
    vacate();
}

void EMPTY_GUEST_CLASS::setHealAmount(int16_t amount)
{
    (void)amount;
}

bool EMPTY_GUEST_CLASS::isReal() const
{
    return false;
}

void EMPTY_GUEST_CLASS::setName(int16_t id, const char* text)
{
    (void)text;
    GUEST_CLASS::setName(id, empty_guest_name);
    die();
}

// ---- Prisoners ----

void PRISONER_CLASS::setAssignment(int16_t code)
{
    if (code != ASSIGN_ON_STATION && code != ASSIGN_OFF_DUTY) {
        PERSON_CLASS::setAssignment(code);
        return;
    }
    takeAssignment(code);
    setDestination(room_detention_hold);
}

void PRISONER_CLASS::tick()
{
    if (idle())
        return;
    tryEscape();
    HOSTILE_CLASS::tick();
}

// The weaker the hold's system, the likelier a skilled prisoner gets out.
void PRISONER_CLASS::tryEscape()
{
    if (locationId != room_detention_hold || assignment == ASSIGN_ESCAPED || location == nullptr)
        return;
    const ship_system* const lock = location->systems.at(0);
    if (lock == nullptr)
        return;
    if (random_float(50.0f * ship_system_health(*lock)) < skill) {
        setAssignment(ASSIGN_ESCAPED);
        report_by_officer_once(speaker_combat, report_prisoner_escaped);
    }
}

int16_t PRISONER_CLASS::restRoom(int16_t index) const
{
    return crew_rest_room(prisoner_rest_rooms, index);
}

int16_t PRISONER_CLASS::getFlags() const
{
    return hostileWhileEscaped();
}

void EMPTY_PRISONER_CLASS::setHealAmount(int16_t amount)
{
    (void)amount;
}

bool EMPTY_PRISONER_CLASS::isReal() const
{
    return false;
}

int16_t EMPTY_PRISONER_CLASS::getFlags() const
{
    return static_cast<int16_t>(PRISONER_CLASS::getFlags() & ~PERSON_EMPTY);
}

void EMPTY_PRISONER_CLASS::recruitEmpty(int16_t id)
{
    init(id, false);
    die();
}

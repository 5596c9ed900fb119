/*
 * Rooms are joined through their exits, and each answers from its own lists what it offers, how
 * healthy its key system is and how to reach another room, system or person. A search starts in a
 * public method that takes a new search number, then recurses through a private method that enters
 * a room only if it does not bear that number yet. Walking a list moves a cursor kept in the list
 * itself, so a loop must not call anything that rewinds the same list. Adding and removing also
 * update the room noted in the person or system.
 */
#include "ship/rooms.h"

#include <istream>
#include <ostream>


namespace {

// Numbers the searches, so that a room can tell whether the running one has been there.
uint64_t room_search_generation = 0;

// A health below this makes a non-hostile occupant count as injured.
constexpr int8_t room_injured_below = 90;

// Kept by the room's key bits alone; the computed ones are recomputed at every call.
constexpr int16_t room_top_bits = static_cast<int16_t>(0xC000);

void begin_room_search()
{
    // The first search gets number 1, so a new room, whose mark is 0, never looks visited. All
    // rooms share the number, so one search must end before the next begins.
    ++room_search_generation;
}

// Low byte first on every machine: 9998 (0x270E) is stored as 0E 27.
void write_room_int16(std::ostream& out, int16_t value)
{
    const auto bits = static_cast<uint16_t>(value);
    const char bytes[2] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
    out.write(bytes, sizeof bytes);
}

int16_t read_room_int16(std::istream& in)
{
    // Starting from zeros makes bytes missing at the end of the stream read as 0.
    unsigned char bytes[2] = {};
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    return static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

LOCATION::LOCATION() = default;

LOCATION::LOCATION(int16_t roomId, int16_t roomCapacity, int16_t caps, const char* text, int16_t keySystem,
    const int16_t* condition, const ship_system* environment)
{
    setup(roomId, roomCapacity, caps, text, keySystem, condition, environment);
}

LOCATION::~LOCATION() = default;

// The condition and the environment system are kept as pointers and read at each later call, so
// both must outlive the room.
void LOCATION::setup(int16_t roomId, int16_t roomCapacity, int16_t caps, const char* text, int16_t keySystem,
    const int16_t* condition, const ship_system* environment)
{
    id = roomId;
    capacity = roomCapacity;
    baseCaps = caps;
    roomName = text != nullptr ? text : "";
    keySystemId = keySystem;
    conditionWord = condition;
    environmentSystem = environment;
    exits.init(true);
    systems.init(true);
    occupants.init(true);
}

void LOCATION::addExit(LOCATION* room)
{
    exits.append(room);
}

void LOCATION::removeExit(LOCATION* room)
{
    exits.remove(room);
}

void LOCATION::addSystem(ship_system* system)
{
    systems.append(system);
    // The id is copied, so the room needs its final id before systems or persons are added.
    system->reserved_b = id;
}

void LOCATION::removeSystem(ship_system* system)
{
    systems.remove(system);
    system->reserved_b = -1;
}

// Neither capacity nor an earlier room is looked at: the caller checks hasSpace and first removes
// the person from where he was.
void LOCATION::addOccupant(PERSON_CLASS* person)
{
    occupants.append(person);
    person->location = this;
    person->locationId = id;
}

void LOCATION::removeOccupant(PERSON_CLASS* person)
{
    occupants.remove(person);
    person->location = nullptr;
    person->locationId = -1;
}

// Rewinds the occupants, so it must not be called from inside a walk over them.
int16_t LOCATION::capabilities()
{
    int caps = baseCaps;
    if (environmentSystem == nullptr || ship_system_output(*environmentSystem) > 0)
        caps |= ROOM_USABLE;
    for (occupants.rewind(); !occupants.atEnd(); occupants.next()) {
        const PERSON_CLASS* person = occupants.current();
        const bool hostile = (person->getFlags() & PERSON_HOSTILE) != 0;
        // A hostile at large ends the scan, so the occupied and injured bits then tell only of
        // persons listed before him. A hostile in detention counts as an occupant but never as
        // injured.
        if (hostile && person->getAssignment() != ASSIGN_DETENTION) {
            caps |= ROOM_HOSTILE;
            break;
        }
        if (!hostile && person->getHealth() < room_injured_below)
            caps |= ROOM_INJURED;
        caps |= ROOM_OCCUPIED;
    }
    return static_cast<int16_t>(caps);
}

int16_t LOCATION::use(int16_t kind)
{
    return kind;
}

void LOCATION::clearCaps(int16_t bits)
{
    baseCaps = static_cast<int16_t>(baseCaps & ~(bits | room_top_bits));
    // An equality test: clearing contamination together with another bit leaves the occupants'
    // radiation as it is.
    if (bits != ROOM_CONTAMINATED)
        return;
    for (occupants.rewind(); !occupants.atEnd(); occupants.next())
        occupants.current()->clearFlags(PERSON_RADIATED);
}

// Besides ending cycles, this protects the exits cursor: entering a room again would rewind the
// list an outer call is still walking.
bool LOCATION::enterSearch()
{
    if (searchMark == room_search_generation)
        return false;
    searchMark = room_search_generation;
    return true;
}

LOCATION* LOCATION::findRoom(int16_t roomId)
{
    begin_room_search();
    // Passing the room's own id as the origin means that no exit is skipped at the first step.
    return findRoomFrom(roomId, id);
}

LOCATION* LOCATION::findRoomFrom(int16_t roomId, int16_t fromId)
{
    if (!enterSearch())
        return nullptr;
    if (id == roomId)
        return this;
    // All exits are compared before any is entered, so with exits 2 and 3 a search for 3 never
    // descends into 2.
    for (exits.rewind(); !exits.atEnd(); exits.next()) {
        if (exits.current()->id == roomId)
            return exits.current();
    }
    for (exits.rewind(); !exits.atEnd(); exits.next()) {
        LOCATION* exit = exits.current();
        if (exit->id == fromId)
            continue;
        if (LOCATION* found = exit->findRoomFrom(roomId, id))
            return found;
    }
    return nullptr;
}

// Unlike findRoom, this does not test the room itself, so asking for its own id can name an exit
// that leads back here.
LOCATION* LOCATION::nextHop(int16_t roomId)
{
    begin_room_search();
    return nextHopFrom(roomId, id);
}

LOCATION* LOCATION::nextHopFrom(int16_t roomId, int16_t fromId)
{
    if (!enterSearch())
        return nullptr;
    for (exits.rewind(); !exits.atEnd(); exits.next()) {
        if (exits.current()->id == roomId)
            return exits.current();
    }
    for (exits.rewind(); !exits.atEnd(); exits.next()) {
        LOCATION* exit = exits.current();
        // The deeper result only proves that the way exists; each level returns its own exit. With
        // rooms 1-2-3 in a row, room 2 answers 3 and room 1 answers 2.
        if (exit->id != fromId && exit->nextHopFrom(roomId, id) != nullptr)
            return exit;
    }
    return nullptr;
}

ship_system* LOCATION::heldSystem(int16_t systemId)
{
    for (systems.rewind(); !systems.atEnd(); systems.next()) {
        if (systems.current()->system_id == systemId)
            return systems.current();
    }
    return nullptr;
}

LOCATION* LOCATION::findRoomWithSystem(int16_t systemId)
{
    begin_room_search();
    return findRoomWithSystemFrom(systemId, id);
}

// Tests this room, then follows each exit to its end before trying the next, so the match is the
// first in exit order and not always the nearest.
LOCATION* LOCATION::findRoomWithSystemFrom(int16_t systemId, int16_t fromId)
{
    if (!enterSearch())
        return nullptr;
    if (heldSystem(systemId) != nullptr)
        return this;
    for (exits.rewind(); !exits.atEnd(); exits.next()) {
        LOCATION* exit = exits.current();
        if (exit->id == fromId)
            continue;
        if (LOCATION* found = exit->findRoomWithSystemFrom(systemId, id))
            return found;
    }
    return nullptr;
}

bool LOCATION::holdsPerson(int16_t personId)
{
    for (occupants.rewind(); !occupants.atEnd(); occupants.next()) {
        if (occupants.current()->personId == personId)
            return true;
    }
    return false;
}

LOCATION* LOCATION::findRoomOfPerson(int16_t personId)
{
    begin_room_search();
    return findRoomOfPersonFrom(personId, id);
}

// Relies on the occupant lists, not on the location noted in the person.
LOCATION* LOCATION::findRoomOfPersonFrom(int16_t personId, int16_t fromId)
{
    if (!enterSearch())
        return nullptr;
    if (holdsPerson(personId))
        return this;
    for (exits.rewind(); !exits.atEnd(); exits.next()) {
        LOCATION* exit = exits.current();
        if (exit->id == fromId)
            continue;
        if (LOCATION* found = exit->findRoomOfPersonFrom(personId, id))
            return found;
    }
    return nullptr;
}

LOCATION* LOCATION::findRoomWithCaps(int16_t bits, int16_t fromId)
{
    begin_room_search();
    return findRoomWithCapsFrom(bits, fromId);
}

LOCATION* LOCATION::findRoomWithCapsFrom(int16_t bits, int16_t fromId)
{
    if (!enterSearch())
        return nullptr;
    for (exits.rewind(); !exits.atEnd(); exits.next()) {
        LOCATION* exit = exits.current();
        // The call is virtual, so stocked food or gear counts as well. With bits 0 the first exit
        // matches.
        if ((exit->capabilities() & bits) == bits)
            return exit;
    }
    for (exits.rewind(); !exits.atEnd(); exits.next()) {
        LOCATION* exit = exits.current();
        if (exit->id == fromId)
            continue;
        // The caller's fromId bars only exits of the starting room; from here on each room bars
        // the one it was entered from.
        if (LOCATION* found = exit->findRoomWithCapsFrom(bits, id))
            return found;
    }
    return nullptr;
}

// Starts from this room's own health, so null means that no exit beats it: 60 here with exits at
// 60, 80 and 80 gives the first 80.
LOCATION* LOCATION::bestNeighbour()
{
    LOCATION* best = nullptr;
    int16_t bestHealth = keySystemHealth();
    for (exits.rewind(); !exits.atEnd(); exits.next()) {
        LOCATION* exit = exits.current();
        const int16_t health = exit->keySystemHealth();
        if (health > bestHealth) {
            best = exit;
            bestHealth = health;
        }
    }
    return best;
}

LOCATION* LOCATION::randomExit()
{
    // Returns before drawing from nothing; a draw equal to the count lies past the last exit.
    if (exits.count() == 0)
        return nullptr;
    return exits.at(static_cast<int16_t>(person_roll(exits.count())));
}

// For bestNeighbour the 100 ranks a room without a key system as fully healthy, and the -1 ranks a
// missing system below one at 0.
int16_t LOCATION::keySystemHealth()
{
    if (keySystemId == -1)
        return 100;
    const ship_system* system = heldSystem(keySystemId);
    return system != nullptr ? ship_system_health(*system) : -1;
}

// False covers both a repair still under way and a system that is not housed here.
bool LOCATION::repairStep(int16_t systemId)
{
    ship_system* system = heldSystem(systemId);
    return system != nullptr && ship_system_repair_tick(*system) != 0;
}

void LOCATION::killOccupants()
{
    // Takes the first occupant anew each round, because dying may already have taken him off the
    // list.
    while (occupants.count() != 0) {
        PERSON_CLASS* person = occupants.at(0);
        person->die();
        // An empty place cannot die; it must still leave, or the room would never empty.
        if (occupants.at(0) == person)
            removeOccupant(person);
    }
}

void LOCATION::killAll(int16_t fromId)
{
    begin_room_search();
    killAllFrom(fromId);
}

void LOCATION::killAllFrom(int16_t fromId)
{
    if (!enterSearch())
        return;
    killOccupants();
    if (fromId == -1)
        return;
    for (exits.rewind(); !exits.atEnd(); exits.next()) {
        LOCATION* exit = exits.current();
        // Skips only the way back; rooms reached twice by other ways are stopped by their mark.
        if (exit->id != fromId)
            exit->killAllFrom(id);
    }
}

void LOCATION::damageOccupants(uint8_t amount)
{
    occupants.rewind();
    while (!occupants.atEnd()) {
        PERSON_CLASS* person = occupants.current();
        // Moves on before the damage, since a person who dies or leaves would take the cursor's
        // place in the list with him.
        occupants.next();
        if (person_roll(3) != 0)
            continue;
        person->takeDamage(amount);
        if ((person->getFlags() & PERSON_DEAD) == 0)
            person->onEvent(6);
    }
}

// A name of six characters makes a record of 15 bytes: seven with the NUL and four values of two.
// Exits are written apart by saveExits.
void LOCATION::save(std::ostream& out) const
{
    out.write(roomName.c_str(), static_cast<std::streamsize>(roomName.size() + 1));
    for (const int16_t value : {id, capacity, baseCaps, keySystemId})
        write_room_int16(out, value);
}

// Leaves the condition and environment pointers alone; exits, systems and occupants have to be
// linked again afterwards.
void LOCATION::load(std::istream& in)
{
    exits.init(true);
    systems.init(true);
    occupants.init(true);
    std::string text;
    for (int c = in.get(); in && c != '\0'; c = in.get()) {
        // Characters beyond the limit are dropped but still read up to the NUL, so that the
        // numbers after the name stay aligned.
        if (text.size() < room_name_max)
            text.push_back(static_cast<char>(c));
    }
    roomName = std::move(text);
    id = read_room_int16(in);
    capacity = read_room_int16(in);
    baseCaps = read_room_int16(in);
    keySystemId = read_room_int16(in);
}

// A link in both directions gives two records, one from each room.
void LOCATION::saveExits(std::ostream& out)
{
    for (exits.rewind(); !exits.atEnd(); exits.next()) {
        write_room_int16(out, room_link_mark);
        write_room_int16(out, id);
        write_room_int16(out, exits.current()->id);
    }
}

GALLEY_CLASS::GALLEY_CLASS(int16_t roomId, int16_t roomCapacity, int16_t caps, const char* text,
    int16_t keySystem, const int16_t* condition, const ship_system* environment, int16_t* foodStock,
    int16_t* freeSpace)
    : LOCATION(roomId, roomCapacity, caps, text, keySystem, condition, environment), food(foodStock),
      bayFree(freeSpace)
{
}

int16_t GALLEY_CLASS::capabilities()
{
    int16_t caps = LOCATION::capabilities();
    // The last unit still shows as food although a meal will not take it.
    if (food != nullptr && *food != 0)
        caps = static_cast<int16_t>(caps | ROOM_FOOD);
    return caps;
}

int16_t GALLEY_CLASS::use(int16_t kind)
{
    // A stock of 2 drops to 1 and frees one space; at 1 nothing changes, and the returned kind is
    // the same either way.
    if (kind == ROOM_USE_MEAL && food != nullptr && *food > 1) {
        --*food;
        if (bayFree != nullptr)
            ++*bayFree;
    }
    return kind;
}

TROOP_DEPLOYMENT_BAY_CLASS::TROOP_DEPLOYMENT_BAY_CLASS(int16_t roomId, int16_t roomCapacity, int16_t caps,
    const char* text, int16_t keySystem, const int16_t* condition, const ship_system* environment,
    int16_t* gearStock, int16_t* freeSpace)
    : LOCATION(roomId, roomCapacity, caps, text, keySystem, condition, environment), gear(gearStock),
      bayFree(freeSpace)
{
}

int16_t TROOP_DEPLOYMENT_BAY_CLASS::capabilities()
{
    int16_t caps = LOCATION::capabilities();
    if (gear != nullptr && *gear != 0)
        caps = static_cast<int16_t>(caps | ROOM_DEPLOY);
    return caps;
}

int16_t TROOP_DEPLOYMENT_BAY_CLASS::use(int16_t kind)
{
    // Gear and space change together, so both counters are needed, whereas the galley can do
    // without the space.
    if (gear == nullptr || bayFree == nullptr)
        return kind;
    if (kind == ROOM_USE_ISSUE_GEAR && *gear != 0) {
        --*gear;
        *bayFree = static_cast<int16_t>(*bayFree + 2);
    } else if (kind == ROOM_USE_RETURN_GEAR && *bayFree >= 3) {
        // One unit of gear fills two spaces, and taking it back must leave at least one free: 3
        // free becomes 1, while 2 free refuses it.
        ++*gear;
        *bayFree = static_cast<int16_t>(*bayFree - 2);
    }
    return kind;
}

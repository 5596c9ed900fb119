/*
 * Turns the player record and its embedded craft and team records into fixed-size byte images and
 * back, and checks the offset tables for gaps. The table below lists the player record's fields
 * with their offsets, and a visitor decides what happens at each: the writer stores, the reader
 * loads, the layout checker only adds up widths. One table serves all three, so a field cannot be
 * written at one offset and read at another. The public functions just fix the record type and
 * image size.
 */
#include "ship/gamer_codec.h"

#include "ship/gamer.h"
#include "ship/image_fields.h"

template <>
struct stored_record<GAMER_CLASS> {
    static constexpr size_t size = gamer_image_size;

    // R is const when writing or checking and non-const when reading, so one body serves both
    // directions. Keep the entries in ascending order: the writer and reader use each offset as
    // given and would accept any order, but the layout checker expects each field to start where
    // the previous one ended.
    template <class V, class R>
    static void fields(V& v, size_t at, R& r)
    {
        using record_image::owned_slots;
        v(at, r.name);
        v(at + 28, r.startScenario);
        v(at + 30, r.violations);
        v(at + gamer_image_clock_offset, r.clock);
        v(at + 36, r.minutesToMidnight);
        v(at + gamer_image_cargo_offset, r.cargo);
        // Reserved bytes need an entry too: without this one the checker would still expect 962
        // when the next field arrives, and would report 966.
        v(at + 962, r.reserved962);
        v(at + gamer_image_power_offset, r.powerAllocation);
        v(at + 1006, r.bayFreeSpace);
        v(at + 1014, r.weaponLoad);
        v(at + 1054, r.probeLoad);
        v(at + 1074, r.mineLoad);
        v(at + 1094, r.transporterItems);
        v(at + 2018, r.transporterFree);
        v(at + 2020, r.deviceState);
        v(at + 2060, r.lockdownArmed);
        v(at + 2061, r.race);
        v(at + 2063, r.caste);
        v(at + 2065, r.career);
        v(at + 2067, r.sex);
        v(at + 2069, r.commandsCapitalShip);
        v(at + 2071, r.rank);
        v(at + 2073, r.gameMode);
        v(at + 2075, r.status);
        v(at + 2077, r.reserved2077);
        v(at + 2081, r.reserved2081);
        v(at + gamer_image_finances_offset, r.finances);
        v(at + 2091, r.salary);
        v(at + 2095, r.elapsedMinutes);
        v(at + 2099, r.experience);
        v(at + 2103, r.payCounter);
        v(at + 2105, r.startRegion);
        v(at + 2121, r.selfModel);
        v(at + 2153, r.selfTexture);
        v(at + 2185, r.assetModel);
        v(at + 2217, r.assetClass);
        v(at + 2235, r.launchBase);
        v(at + 2251, r.launchZone);
        v(at + 2275, r.launchScene);
        v(at + 2299, r.craftType);
        v(at + 2303, r.craftIndex);
        v(at + 2305, r.scenarioFile);
        v(at + 2317, r.reservedTexts);
        v(at + 3567, r.dockLocation);
        v(at + 3579, r.shipState);
        v(at + 3581, r.assetName);
        v(at + 3609, r.medals);
        v(at + 3625, r.intruderAlert);
        v(at + 3629, r.hiddenHold);
        v(at + 4553, r.jettisonBuffer);
        v(at + 4557, r.jettisoned);
        // At four bytes a slot, reaching the fighters at 5546 takes (5546 - 4558) / 4 = 247 slots;
        // a different crew_position_count shows up as a layout error.
        v(at + gamer_image_crew_offset, owned_slots{crew_position_count});
        v(at + gamer_image_fighters_offset, r.fighters);
        v(at + gamer_image_systems_offset, r.systems);
        v(at + gamer_image_shuttles_offset, r.shuttles);
        v(at + gamer_image_vehicles_offset, r.vehicles);
        v(at + gamer_image_teams_offset, r.teams);
        v(at + 75470, r.upgradeLevel);
        v(at + 75474, r.reactorOutput);
        v(at + 75476, r.auxPower);
        v(at + 75478, r.market);
        v(at + 75482, r.marketLevel);
        v(at + 75486, r.unlimitedFlag);
        v(at + 75488, r.reserved75488);
        v(at + 75492, r.towArrivalMinute);
        v(at + 75496, r.towRequests);
        v(at + 75498, r.towState);
        v(at + 75500, r.marineReadyCount);
        v(at + 75502, r.currentLocation);
        v(at + 75514, r.navPoint);
        v(at + 75526, r.hsdNavPoint);
        v(at + 75538, r.condition);
        v(at + 75540, r.reserved75540);
        v(at + 75542, r.probeState);
        v(at + 75562, r.hazardCargoMinutes);
        v(at + 75564, r.coreBreachMinutes);
        v(at + 75566, owned_slots{3});  // COMLST, CHKLST and the rooms
        v(at + 75578, r.bayOrder);
        v(at + 75594, r.deckDecontamination);
        v(at + 75610, r.pendingMinutes);
        v(at + 75612, r.profileReturnScreen);
        v(at + 75614, r.reserved75614);
        v(at + 75618, r.instantAction);
        // The last field has to end exactly at the image size: 75622 plus a 4-byte slot gives
        // 75626.
        v(at + gamer_image_asset_class_cache_offset, r.assetClassCache);
    }
};

namespace {

template <class R, size_t N>
void encode_to(const R& record, std::span<uint8_t, N> image)
{
    // Ties the span's extent to the table's size at compile time; the writer gets a bare pointer
    // and checks no bounds.
    static_assert(N == stored_record<R>::size);
    record_image::encode(record, image.data());
}

// Overwrites an existing record in place instead of building a new one, which is how references
// under owned_slots survive a read.
template <class R, size_t N>
void decode_from(R& record, std::span<const uint8_t, N> image)
{
    static_assert(N == stored_record<R>::size);
    record_image::decode(record, image.data());
}

template <class R>
long default_layout_error()
{
    // The checker looks at field types alone, so the values do not matter; the table just needs an
    // object to name fields on.
    const R sample{};
    return record_image::layout_error(sample);
}

}  // namespace

void gamer_encode(const GAMER_CLASS& record, std::span<uint8_t, gamer_image_size> image)
{
    encode_to(record, image);
}

void gamer_decode(GAMER_CLASS& record, std::span<const uint8_t, gamer_image_size> image)
{
    decode_from(record, image);
}

void fighter_encode(const FC_CLASS& record, std::span<uint8_t, fighter_record_size> image)
{
    // An FC_CLASS nested in a larger image gets the same bytes, since the writer uses the same
    // table there with another base offset.
    encode_to(record, image);
}

void fighter_decode(FC_CLASS& record, std::span<const uint8_t, fighter_record_size> image)
{
    decode_from(record, image);
}

void shuttle_encode(const SC_CLASS& record, std::span<uint8_t, shuttle_record_size> image)
{
    encode_to(record, image);
}

void shuttle_decode(SC_CLASS& record, std::span<const uint8_t, shuttle_record_size> image)
{
    decode_from(record, image);
}

void vehicle_encode(const OC_CLASS& record, std::span<uint8_t, vehicle_record_size> image)
{
    encode_to(record, image);
}

void vehicle_decode(OC_CLASS& record, std::span<const uint8_t, vehicle_record_size> image)
{
    decode_from(record, image);
}

void team_encode(const TEAM_CLASS& record, std::span<uint8_t, team_record_size> image)
{
    encode_to(record, image);
}

void team_decode(TEAM_CLASS& record, std::span<const uint8_t, team_record_size> image)
{
    decode_from(record, image);
}

long gamer_image_layout_error(const GAMER_CLASS& sample)
{
    // If violations were four bytes wide instead of two, the clock at 32 would arrive while 34 was
    // expected, and the result would be 32.
    return record_image::layout_error(sample);
}

long fighter_image_layout_error()
{
    return default_layout_error<FC_CLASS>();
}

long shuttle_image_layout_error()
{
    return default_layout_error<SC_CLASS>();
}

long vehicle_image_layout_error()
{
    return default_layout_error<OC_CLASS>();
}

long team_image_layout_error()
{
    return default_layout_error<TEAM_CLASS>();
}

long ship_system_image_layout_error()
{
    return default_layout_error<ship_system>();
}

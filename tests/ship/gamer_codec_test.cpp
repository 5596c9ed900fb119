/*
 * Checks the fixed-size byte image of a GAMER_CLASS record, written by gamer_encode and read by
 * gamer_decode. The fixture wraps both in vector helpers, and read_le picks numbers out of an
 * image at literal offsets, so the tests pin the layout independently of the codec's own tables.
 * They cover the table sizes, the position and byte order of chosen fields, the zeroed reference
 * slots, a full round trip, and what decoding does to pointers and lists already in the record.
 */
#include "ship/gamer_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/random.h"
#include "ship/gamer.h"
#include "ship/markets.h"
#include "ship/reports.h"
#include "support/definition_files.h"

namespace {

using gamer_image = std::vector<uint8_t>;

// A record built in an empty data directory (its game data tables simply stay unloaded).
class GamerImageTest : public ::testing::Test {
protected:
    std::unique_ptr<GAMER_CLASS> fresh_record() const { return std::make_unique<GAMER_CLASS>(); }

    // The image starts out filled with 0xAA instead of zero, so a byte the encoder skips stays
    // visible.
    static gamer_image encode(const GAMER_CLASS& record, uint8_t fill = 0xAA)
    {
        gamer_image image(gamer_image_size, fill);
        gamer_encode(record, std::span<uint8_t, gamer_image_size>(image.data(), gamer_image_size));
        return image;
    }

    // The span takes its length from the constant and not from the vector, so the image must
    // really hold gamer_image_size bytes; a shorter one would be read past its end.
    static void decode(GAMER_CLASS& record, const gamer_image& image)
    {
        gamer_decode(record, std::span<const uint8_t, gamer_image_size>(image.data(), gamer_image_size));
    }

    // Puts the lowest byte first: 04 03 02 01 reads back as 0x01020304. The width may be at most
    // 8, the size of the result.
    static uint64_t read_le(const gamer_image& image, size_t at, size_t width)
    {
        uint64_t value = 0;
        for (size_t i = 0; i < width; ++i)
            value |= static_cast<uint64_t>(image[at + i]) << (8 * i);
        return value;
    }

    // Being a fixture member, it is set up before the test body runs and so before any record is
    // constructed.
    const test_support::DefinitionFiles files;
};

TEST_F(GamerImageTest, EveryOffsetTableIsWholeAtItsSize)
{
    const auto record = fresh_record();
    struct Case {
        const char* table;
        std::function<long()> error;
    };
    const Case cases[] = {
        {"player record", [&] { return gamer_image_layout_error(*record); }},
        {"fighter", fighter_image_layout_error},
        {"shuttle", shuttle_image_layout_error},
        {"vehicle", vehicle_image_layout_error},
        {"team", team_image_layout_error},
        {"system", ship_system_image_layout_error},
    };
    // A whole table answers -1; any other value fails under the table's name.
    for (const Case& c : cases)
        EXPECT_EQ(c.error(), -1) << c.table;
    // These sizes are the strides between array elements, and they tie the anchors used below
    // together: 5546 + 16 * 870 = 19466 for the systems, 19466 + 65 * 52 = 22846 for the shuttles,
    // 22846 + 16 * 1561 = 47822 for the vehicles and 47822 + 16 * 1683 = 74750 for the teams.
    // Changing one size moves everything after it.
    EXPECT_EQ(stored_record<FC_CLASS>::size, 870u);
    EXPECT_EQ(stored_record<SC_CLASS>::size, 1561u);
    EXPECT_EQ(stored_record<OC_CLASS>::size, 1683u);
    EXPECT_EQ(stored_record<TEAM_CLASS>::size, 45u);
    EXPECT_EQ(stored_record<ship_system>::size, 52u);
}

TEST_F(GamerImageTest, FieldsLandAtTheirAnchorsLittleEndian)
{
    const auto record = fresh_record();
    struct Case {
        const char* field;
        size_t offset;
        size_t width;
        uint64_t value;
        std::function<void(GAMER_CLASS&)> set;
    };
    // An offset is the array's anchor plus index times stride plus the field's place in the
    // element. For fighters[1].systems[0].id that is 5546 + 870 + 6 + 16 = 6438. First and last
    // elements are both taken, so a wrong stride shows up. The assetClass value is the text "NONE"
    // read as a number, with N in the lowest byte.
    const Case cases[] = {
        {"clock", 32, 4, 0x01020304, [](GAMER_CLASS& r) { r.clock = 0x01020304; }},
        {"cargo[0]", 38, 2, 0x1122, [](GAMER_CLASS& r) { r.cargo[0] = 0x1122; }},
        {"cargo[461]", 38 + 2 * 461, 2, 0x3344, [](GAMER_CLASS& r) { r.cargo[461] = 0x3344; }},
        {"powerAllocation[0]", 966, 2, 0x0506, [](GAMER_CLASS& r) { r.powerAllocation[0] = 0x0506; }},
        {"finances", 2083, 8, 0x0102030405060708, [](GAMER_CLASS& r) { r.finances = 0x0102030405060708; }},
        {"assetClass", 2217, 4, 0x454E4F4E, [](GAMER_CLASS& r) { std::strcpy(r.assetClass, "NONE"); }},
        {"fighters[0].index", 5546 + 4, 2, 0x0A0B, [](GAMER_CLASS& r) { r.fighters[0].index = 0x0A0B; }},
        {"fighters[15].mission", 5546 + 15 * 870 + 866, 2, 0x7FFF,
         [](GAMER_CLASS& r) { r.fighters[15].mission = 0x7FFF; }},
        {"fighters[1].systems[0].id", 5546 + 870 + 6 + 16, 2, 81,
         [](GAMER_CLASS& r) { r.fighters[1].systems[0].system_id = 81; }},
        {"systems[0].status", 19466 + 4, 2, 3, [](GAMER_CLASS& r) { r.systems[0].status = 3; }},
        {"systems[64].components[19]", 19466 + 64 * 52 + 31 + 19, 1, 0x7F,
         [](GAMER_CLASS& r) { r.systems[64].component_damage[19] = 0x7F; }},
        {"shuttles[0].index", 22846, 2, 0x0C0D, [](GAMER_CLASS& r) { r.shuttles[0].index = 0x0C0D; }},
        {"shuttles[15].vehicle", 22846 + 15 * 1561 + 1558, 1, 7, [](GAMER_CLASS& r) { r.shuttles[15].vehicle = 7; }},
        {"vehicles[0].index", 47822, 2, 0x0E0F, [](GAMER_CLASS& r) { r.vehicles[0].index = 0x0E0F; }},
        {"vehicles[15].deployTarget", 47822 + 15 * 1683 + 1681, 2, 0x1234,
         [](GAMER_CLASS& r) { r.vehicles[15].deployTarget = 0x1234; }},
        {"teams[0].state", 74750, 2, 10, [](GAMER_CLASS& r) { r.teams[0].state = 10; }},
        {"teams[15].deploy target", 74750 + 15 * 45 + 43, 2, 0x0102, [](GAMER_CLASS& r) { r.teams[15].collecting = 0x0102; }},
        {"instantAction", 75618, 4, 1, [](GAMER_CLASS& r) { r.instantAction = 1; }},
    };
    // The record is not reset between cases, so earlier values stay in it; each check reads only
    // its own field's bytes.
    for (const Case& c : cases) {
        c.set(*record);
        EXPECT_EQ(read_le(encode(*record), c.offset, c.width), c.value) << c.field;
    }
}

TEST_F(GamerImageTest, EveryByteIsWrittenAndReferenceSlotsAreZero)
{
    const auto record = fresh_record();
    Market market;
    int16_t buffer[item_def_count] = {};
    int16_t factor = 1;
    // The references are set to real addresses so that zeros in their slots prove the pointers are
    // left out. With null pointers the check would pass even if they were written.
    record->market = &market;
    record->jettisonBuffer = buffer;
    // Any non-null address will do here; the test never reads through it as an AssetClass.
    record->assetClassCache = reinterpret_cast<const AssetClass*>(&market);
    record->systems[5].output_factor = &factor;
    // Zero-valued fields and reference slots alike overwrite the fill.
    const gamer_image image = encode(*record);
    // This also relies on the record holding no byte that is really 0xAA, since such a byte would
    // look unwritten.
    for (size_t i = 0; i < image.size(); ++i)
        ASSERT_NE(image[i], 0xAA) << "byte " << i << " not written";
    struct Slot {
        const char* name;
        size_t offset;
        size_t width;
    };
    // The crew slots take 247 * 4 = 988 bytes, which from 4558 ends at 5546, exactly where the
    // fighters begin.
    const Slot slots[] = {
        {"jettisonBuffer", 4553, 4},
        {"crew", 4558, 247 * 4},
        {"systems[5] power link", 19466 + 5 * 52 + 26, 4},
        {"market", 75478, 4},
        {"lists", 75566, 12},
        {"assetClassCache", 75622, 4},
    };
    for (const Slot& s : slots) {
        for (size_t i = 0; i < s.width; ++i)
            ASSERT_EQ(image[s.offset + i], 0) << s.name << " + " << i;
    }
}

TEST_F(GamerImageTest, WriteThenReadIsByteIdentical)
{
    gamer_image source(gamer_image_size);
    // The fixed seed makes the random image the same on every run, so a failure can be repeated.
    game_srand(15);
    for (uint8_t& b : source)
        b = static_cast<uint8_t>(game_rand());
    const auto first = fresh_record();
    decode(*first, source);
    const gamer_image written = encode(*first);
    const auto second = fresh_record();
    decode(*second, written);
    // The comparison is with the first written image and not with the source, because the random
    // source also fills reference slots and text ends that do not survive decoding.
    EXPECT_TRUE(encode(*second) == written);
    // Away from the reference slots and the texts' last bytes, the source survives.
    EXPECT_EQ(read_le(written, 32, 4), read_le(source, 32, 4));
    EXPECT_EQ(read_le(written, 2083, 8), read_le(source, 2083, 8));
    EXPECT_EQ(read_le(written, 74750 + 15 * 45 + 43, 2), read_le(source, 74750 + 15 * 45 + 43, 2));
}

TEST_F(GamerImageTest, ReadingKeepsOwnedReferencesAndClearsBorrowedOnes)
{
    const auto record = fresh_record();
    Market market;
    record->market = &market;
    record->checkList.append(new CHKLST_ENTRY{164, 0, 0});
    gamer_image image(gamer_image_size, 0);
    // A text without its terminator in the file still reads back terminated.
    std::memset(image.data(), 'X', 28);
    decode(*record, image);
    // The borrowed market pointer is cleared, while the list entry added before decoding is still
    // there, although the image itself is all zeros.
    EXPECT_EQ(record->market, nullptr);
    EXPECT_EQ(record->checkList.count(), 1);
    EXPECT_EQ(std::string(record->name), std::string(27, 'X'));
}

}  // namespace

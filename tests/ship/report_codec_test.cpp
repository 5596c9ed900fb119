/*
 * Checks how a report entry is turned into bytes and read back. Saving appends the message id, the
 * speaker and three texts, each led by its length byte; loading walks a cursor over them in the
 * same order. The remaining count shows that a load used exactly what a save wrote, and damaged
 * images must make it return false.
 */
#include "ship/report_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/table_codec.h"
#include "ship/reports.h"

namespace {

TEST(ReportCodec, AnEntryIsStoredFieldByFieldAndReadBack)
{
    COMLST_ENTRY entry;
    entry.messageId = 300;
    entry.speaker = 5;
    entry.text = "Ammo low";
    entry.voice = "DVV297";
    std::vector<uint8_t> image;
    report_entry_save(image, entry);
    // The id is stored low byte first: 300 is 0x012C. The closing 0 is the length of the empty
    // second voice.
    const std::vector<uint8_t> expected{0x2C, 0x01, 5, 8, 'A', 'm', 'm', 'o', ' ', 'l', 'o', 'w', 6, 'D', 'V', 'V', '2',
        '9', '7', 0};
    EXPECT_EQ(image, expected);

    table_cursor in(image);
    COMLST_ENTRY read;
    ASSERT_TRUE(report_entry_load(in, read));
    EXPECT_EQ(read.messageId, 300);
    EXPECT_EQ(read.speaker, 5);
    EXPECT_EQ(read.text, "Ammo low");
    EXPECT_EQ(read.voice, "DVV297");
    EXPECT_EQ(read.voice2, "");
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(ReportCodec, ATextOverALengthByteIsCutTo127)
{
    COMLST_ENTRY entry;
    entry.messageId = 1;
    entry.speaker = 2;
    entry.text = std::string(200, 'x');
    std::vector<uint8_t> image;
    report_entry_save(image, entry);
    // Three bytes of id and speaker, a length and 127 characters, then two empty voices: 133.
    ASSERT_EQ(image.size(), 3u + 1 + 127 + 1 + 1);
    EXPECT_EQ(image[3], 127);

    table_cursor in(image);
    COMLST_ENTRY read;
    ASSERT_TRUE(report_entry_load(in, read));
    EXPECT_EQ(read.text, std::string(127, 'x'));
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(ReportCodec, ACutOrNegativeLengthIsRefused)
{
    // Lengths are signed bytes, so 0x80 reads as -128.
    const std::vector<std::vector<uint8_t>> images{
        {1, 0, 2},                    // no texts
        {1, 0, 2, 4, 'a', 'b'},       // text cut short
        {1, 0, 2, 0x80, 'a', 0, 0},   // negative length
        {1, 0, 2, 1, 'a', 0},         // second voice missing
    };
    for (const std::vector<uint8_t>& image : images) {
        table_cursor in(image);
        COMLST_ENTRY read;
        EXPECT_FALSE(report_entry_load(in, read)) << image.size();
    }
}

}  // namespace

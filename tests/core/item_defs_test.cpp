/*
 * Builds fixed-column item lines, loads them as a signed items.ini and checks the records in the
 * global item_defs table, along with the limits on line length and line count. The fixture signs
 * the file, starts the file support and loads, in that order, and its destructor frees the table.
 * The lookup from item code to number is tested separately and needs no file.
 */
#include "core/item_defs.h"

#include <string>

#include <gtest/gtest.h>

#include "support/definition_files.h"

namespace {

// An items.ini line with every field in its column.
std::string item_line(const std::string& name, int price, char index = '1', int max_inventory = 500)
{
    std::string line(88, ' ');
    // Overwrites as many characters as it writes, so the columns after it do not shift. A text
    // longer than its field would run into the next one.
    const auto put = [&line](std::size_t column, const std::string& text) { line.replace(column, text.size(), text); };
    put(0, "000");
    put(3, name);
    put(23, std::to_string(price));
    put(30, "4");
    put(36, "EQ");
    put(42, "SYSTEMS");
    put(55, "7");
    line[60] = index;
    put(61, "EQUIPMENT");
    put(75, "20");
    put(81, std::to_string(max_inventory));
    return line;
}

class ItemDefsTest : public ::testing::Test {
protected:
    // A load keeps a table that already exists, so without this the next test would still see the
    // items of the previous one.
    ~ItemDefsTest() override { item_defs_free(); }

    void load(const std::string& content)
    {
        files_.sign("items.ini", content);
        // A failing ASSERT returns from this helper only, which is why the helper has to return
        // void.
        ASSERT_TRUE(files_.start());
        ASSERT_EQ(load_items_ini(), 0);
        ASSERT_NE(item_defs, nullptr);
    }

    test_support::DefinitionFiles files_;
};

TEST_F(ItemDefsTest, FieldsComeFromTheirColumns)
{
    load(item_line("Plasma Conduit", 1500, '3', 1000) + "\r\n");
    const ItemDef& item = item_defs[0];
    EXPECT_STREQ(item.name, "Plasma Conduit");
    EXPECT_EQ(item.price, 1500);
    EXPECT_EQ(item.cargo_bay, 4);
    EXPECT_STREQ(item.typeCode(), "EQ");
    EXPECT_STREQ(item.system_component, "SYSTEMS");
    EXPECT_EQ(item.component_display, 7);
    // The file counts from 1 and the record from 0, so '3' becomes 2.
    EXPECT_EQ(item.index_number, 2);
    EXPECT_STREQ(item.category, "EQUIPMENT");
    EXPECT_EQ(item.default_inventory, 20);
    EXPECT_EQ(item.maxInventory(), 1000);
}

TEST_F(ItemDefsTest, CommentsTakeNoNumberAndDollarEndsTheList)
{
    std::string content;
    for (int n = 0; n < 11; ++n) {
        content += item_line("Item " + std::to_string(n), n) + "\n";
        // If the comment took a number, Item 11 would land in entry 12 and entry 11 would not hold
        // it.
        if (n == 10)
            content += "; a comment between items 10 and 11\n";
    }
    content += item_line("Item 11", 11) + "\n$\n" + item_line("after the end", 99) + "\n";
    load(content);
    EXPECT_STREQ(item_defs[11].name, "Item 11");
    EXPECT_EQ(item_defs[11].price, 11);
    EXPECT_STREQ(item_defs[12].name, "");
}

TEST_F(ItemDefsTest, ShortAndLongLinesKeepTheirOwnFields)
{
    // Only the first 88 characters count; a line far longer than the reader's 255 is no problem
    // for the next one, and a short line does not reuse the numbers before it.
    const std::string long_line = item_line("Long", 5) + std::string(300, '9');
    load(long_line + "\n" + "000Short\n" + item_line("Next", 7) + "\n");
    EXPECT_EQ(item_defs[0].maxInventory(), 500);
    EXPECT_STREQ(item_defs[1].name, "Short");
    // Columns beyond the end of a short line read as 0 or as empty text, not as what the long line
    // before it held.
    EXPECT_EQ(item_defs[1].price, 0);
    EXPECT_EQ(item_defs[1].maxInventory(), 0);
    // A missing index gives 0, the same as index '1', and not -1.
    EXPECT_EQ(item_defs[1].index_number, 0);
    EXPECT_STREQ(item_defs[1].typeCode(), "");
    EXPECT_STREQ(item_defs[2].name, "Next");
}

TEST_F(ItemDefsTest, AtMost462LinesAreRead)
{
    std::string content;
    // Five lines more than the table holds. The price equals the line number, so the last entry
    // shows that no later line overwrote it.
    for (int n = 0; n < item_def_count + 5; ++n)
        content += item_line("Item", n) + "\n";
    load(content);
    EXPECT_EQ(item_defs[item_def_count - 1].price, item_def_count - 1);
}

TEST_F(ItemDefsTest, SecondLoadKeepsTheFirstTable)
{
    load(item_line("First", 1) + "\n");
    // Comparing the pointer shows that the second call succeeds without building a new table.
    const ItemDef* const first = item_defs;
    EXPECT_EQ(load_items_ini(), 0);
    EXPECT_EQ(item_defs, first);
}

TEST_F(ItemDefsTest, MissingOrDamagedFileIsLoggedAndLeavesNoTable)
{
    // Called before any file has been written or mounted, which produces the first of the two log
    // lines below.
    EXPECT_EQ(load_items_ini(), 1);
    files_.raw("items.ini", "not signed\n" + item_line("x", 1));
    ASSERT_TRUE(files_.start());
    EXPECT_EQ(load_items_ini(), 1);
    EXPECT_EQ(item_defs, nullptr);
    EXPECT_EQ(files_.dataErrors(),
              "unable to access ITEMS.INI\nFile ITEMS.INI authenticity verification failed\n");
}

TEST(ItemIdByCode, CodesAreCaseInsensitiveAndUnknownTextsGiveZero)
{
    struct Case {
        const char* code;
        int item;
    };
    // ITM_MEDPAK_X and ITM_MEDPA are one step longer and shorter than a real code, so matching by
    // prefix in either direction would fail here. "-1" is returned as a number, while 0 stands for
    // unknown text.
    const Case cases[] = {
        {"ITM_MEDPAK", 25},     {"itm_medpak", 25}, {"ITM_FPW_XN32_RIFLE", 344}, {"ITM_FPI_ARMOR_KEV", 290},
        {"ITM_ARMOR_REPAIR_UNIT", 96}, {"-1", -1},  {"", 0},   {"ITM_MEDPAK_X", 0}, {"ITM_MEDPA", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(item_id_by_code(c.code), c.item) << c.code;
}

}  // namespace

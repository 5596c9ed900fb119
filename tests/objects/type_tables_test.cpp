/*
 * Checks the lookups that answer questions about an object type from its objdef: explosion file,
 * impact class, shield flash, subsystem mask, home type and the flag and code tests. Each test
 * builds an objdef with type_with_code, runs it through the lookups and compares the answers with
 * values written out here. The tests share no objects, so they can run in any order.
 */
#include "objects/type_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "core/object_types.h"

namespace {

// The defaults give a type without flags and with subtype 0, so a test names just the fields its
// lookup depends on.
objdef type_with_code(int16_t code, int32_t flags = 0, uint8_t subtype = 0)
{
    objdef def;
    def.type = code;
    def.flags = flags;
    def.subtype = subtype;
    return def;
}

std::string xpl_of(const objdef& def)
{
    const char* const file = xpl_file_for_type(def);
    // Building a std::string from a null pointer is undefined, so null becomes a readable text.
    // The string also makes the checks compare by content and not by pointer.
    return file ? file : "(none)";
}

TEST(TypeTablesTest, MunitionExplosionDependsOnSubtype)
{
    struct Case {
        uint8_t subtype;
        const char* file;
    };
    // Subtype 11 is the neighbour just above 10, and 0 and 255 are the ends of the uint8_t range.
    const Case cases[] = {{4, "random.xpl"}, {10, "random.xpl"}, {0, "missile.xpl"}, {1, "missile.xpl"},
                          {11, "missile.xpl"}, {255, "missile.xpl"}};
    for (const Case& c : cases)
        EXPECT_EQ(xpl_of(type_with_code(0, OBJDEF_FLAG_MUNITION, c.subtype)), c.file) << int(c.subtype);
    // Code 0 without the munition flag is no munition and has no explosion.
    EXPECT_EQ(xpl_of(type_with_code(0, 0, 4)), "(none)");
}

TEST(TypeTablesTest, ExplosionFilesByTypeCode)
{
    struct Case {
        int16_t code;
        const char* file;
    };
    const Case cases[] = {
        {2, "civil.xpl"},        {3, "milit.xpl"},        {13, "milit.xpl"},          {11, "ground3.xpl"},
        {28, "ground3.xpl"},     {17, "naval1.xpl"},      {32, "naval1.xpl"},         {33, "naval2.xpl"},
        {21, "transport.xpl"},   {26, "station.xpl"},     {30, "grenade_frag.xpl"},   {39, "grenade_frag.xpl"},
        {40, "grenade_frag.xpl"}, {38, "grenade_prox.xpl"}, {29, "(none)"},           {1, "(none)"},
        {5, "(none)"},           {16, "(none)"},          {31, "(none)"},             {37, "(none)"},
        {41, "(none)"},          {42, "(none)"},          {43, "(none)"},             {-1, "(none)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xpl_of(type_with_code(c.code)), c.file) << c.code;
}

TEST(TypeTablesTest, PerCodeAnswers)
{
    struct Case {
        int16_t code;
        int impact;
        bool flash;
        int mask;
        int home;
    };
    // Codes -5 and 100 must get the same plain answers as 41 and 42: 0, false, 0 and 43.
    const Case cases[] = {
        {1, 0, false, 2, 43},    {2, 2, false, 16, 43},  {3, 2, true, 16, 43},   {5, 1, false, 0, 25},
        {6, 3, false, 0, 43},    {10, 2, false, 10, 43}, {12, 2, false, 12, 26}, {13, 2, true, 8, 43},
        {15, 3, true, 14, 43},   {17, 3, false, 15, 43}, {19, 2, true, 14, 11},  {20, 2, true, 13, 43},
        {24, 3, true, 15, 43},   {28, 0, true, 14, 43},  {34, 1, false, 0, 43},  {41, 0, false, 0, 43},
        {42, 0, false, 0, 43},   {-5, 0, false, 0, 43},  {100, 0, false, 0, 43},
    };
    for (const Case& c : cases) {
        const objdef def = type_with_code(c.code);
        EXPECT_EQ(objdef_impact_class(def), c.impact) << c.code;
        EXPECT_EQ(objdef_has_shield_flash(def), c.flash) << c.code;
        EXPECT_EQ(objdef_subsystem_mask(def), c.mask) << c.code;
        EXPECT_EQ(objdef_home_type(def), c.home) << c.code;
    }
}

TEST(TypeTablesTest, FlagAndCodeTests)
{
    EXPECT_TRUE(objdef_is_munition(type_with_code(22, OBJDEF_FLAG_MUNITION)));
    EXPECT_FALSE(objdef_is_munition(type_with_code(0)));
    EXPECT_TRUE(objdef_is_mine(type_with_code(10)));
    EXPECT_FALSE(objdef_is_mine(type_with_code(11)));

    EXPECT_TRUE(objdef_can_resupply(type_with_code(20)));
    EXPECT_TRUE(objdef_can_resupply(type_with_code(24)));
    EXPECT_FALSE(objdef_can_resupply(type_with_code(22)));

    objdef civil = type_with_code(2);
    // Both types get the same dormant_ms of 30, so the differing answers for civil and cruiser
    // come from the type code.
    civil.dormant_ms = 30;
    objdef cruiser = type_with_code(23);
    cruiser.dormant_ms = 30;
    objdef base = type_with_code(25);
    EXPECT_TRUE(objdef_is_rebuilt(civil));
    EXPECT_FALSE(objdef_is_rebuilt(cruiser));
    EXPECT_FALSE(objdef_is_rebuilt(base));   // no wreck time
}

}  // namespace

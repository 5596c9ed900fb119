/*
 * Writes small entity.ini texts through DefinitionFiles, loads them into EntityDefs and checks the
 * resulting tree of castes, careers, races and types. Most tests go through the fixture's load(),
 * which signs the text, starts the files and returns the loader's code: 0 for a loaded file, 2 for
 * one past a limit. The missing-file and bad-digest tests call the loader directly and expect -1
 * and 1. The last test runs the demo files as they stand and compares every type with the asset
 * kinds loaded from assets.ini, so it needs both files present.
 */
#include "ship/entity_defs.h"

#include <fstream>
#include <iterator>
#include <string>
#include <strings.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/asset_manager.h"
#include "support/definition_files.h"
#include "support/game_process.h"

namespace {

using Types = std::vector<std::string>;

// Keywords appear in mixed case, lists have blanks in odd places, one TYPE list is empty and a
// whole CASTE sits behind a semicolon. The tests below count on each of these, so tidying the text
// would drop cases.
const char* const entity_two_castes = R"(; who may command what
caste
{
    NAME { MILITARY }
    Career
    {
        NAME { Commander }
        RACE
        {
            RACE_NAME { Terran }
            TYPE { CARRIER, CRUISER ,TRANSPORT}
        }
        RACE
        {
            RACE_NAME { Gammulan }
            TYPE {}
        }
        TYPE { FIGHTER }
    }
}
;CASTE { NAME { COMMENTED } }
CASTE
{
    NAME { RAIDER }
    CAREER
    {
        NAME { PILOT }
        RACE { TYPE { FIGHTER,SHUTTLE} }
    }
}
)";

class EntityDefsTest : public ::testing::Test {
protected:
    // The text has to be signed and in place before start(), and start() has to run before the
    // load. A test may call this repeatedly on the same defs_, so what an earlier load left behind
    // is part of what is tested.
    int load(const std::string& text)
    {
        files_.sign("entity.ini", text);
        files_.start();
        return defs_.load("entity.ini");
    }

    test_support::DefinitionFiles files_;
    EntityDefs defs_;
};

TEST_F(EntityDefsTest, CastesCareersAndRacesFollowTheFileWithTheCareersOwnCommonEntryLast)
{
    ASSERT_EQ(load(entity_two_castes), 0);
    // The file spells out three CASTE blocks, but the one after the semicolon is a comment, so
    // valid indexes are 0 and 1. Index 2 and -1 must both give null.
    ASSERT_EQ(defs_.count(), 2);
    EXPECT_EQ(defs_.caste(2), nullptr);
    EXPECT_EQ(defs_.caste(-1), nullptr);

    const EntityCaste& military = *defs_.caste(0);
    EXPECT_EQ(military.name, "MILITARY");
    ASSERT_EQ(military.careers.size(), 1u);
    const EntityCareer& commander = military.careers[0];
    // Two RACE blocks plus the career's own TYPE make three entries. The career's list comes last
    // under the name "Common", although it is not written as a race in the file.
    ASSERT_EQ(commander.races.size(), 3u);
    EXPECT_EQ(commander.races[0].name, "Terran");
    EXPECT_EQ(commander.races[0].types, (Types{"CARRIER", "CRUISER", "TRANSPORT"}));
    EXPECT_EQ(commander.races[1].name, "Gammulan");
    EXPECT_TRUE(commander.races[1].types.empty());
    EXPECT_EQ(commander.races[2].name, "Common");
    EXPECT_EQ(commander.races[2].types, Types{"FIGHTER"});

    // A race block without RACE_NAME is common too; a career without its own TYPE adds an empty one.
    const EntityCareer& pilot = defs_.caste(1)->careers[0];
    ASSERT_EQ(pilot.races.size(), 2u);
    EXPECT_EQ(pilot.races[0].name, "Common");
    EXPECT_EQ(pilot.races[0].types, (Types{"FIGHTER", "SHUTTLE"}));
    EXPECT_TRUE(pilot.races[1].types.empty());
}

TEST_F(EntityDefsTest, LookupsIgnoreCaseAndARaceTakesItsOwnAndTheCommonTypes)
{
    ASSERT_EQ(load(entity_two_castes), 0);
    const EntityCaste* const military = defs_.findCaste("military");
    ASSERT_NE(military, nullptr);
    EXPECT_EQ(defs_.findCaste("EXPLORER"), nullptr);
    const EntityCareer* const commander = find_career(*military, "COMMANDER");
    ASSERT_NE(commander, nullptr);
    EXPECT_EQ(find_career(*military, "PILOT"), nullptr);
    // The race's own types come first and the common ones follow, so FIGHTER ends the list.
    // Gammulan has an empty list and Vegan has no block at all, and both are left with just the
    // common types.
    EXPECT_EQ(career_types_for_race(*commander, "TERRAN"), (Types{"CARRIER", "CRUISER", "TRANSPORT", "FIGHTER"}));
    EXPECT_EQ(career_types_for_race(*commander, "gammulan"), Types{"FIGHTER"});
    EXPECT_EQ(career_types_for_race(*commander, "Vegan"), Types{"FIGHTER"});
}

TEST_F(EntityDefsTest, ATypeListsClosingBraceAfterABlankReadsOnIntoTheFollowingText)
{
    struct Case {
        const char* race_block;
        Types types;
    };
    // A closing brace ends the list when it directly follows a type, as in "CRUISER}". After a
    // blank it is passed over and reading goes on to the next brace, which in the last case makes
    // "RACE_NAME { Terran" a second type.
    const Case cases[] = {
        {"RACE { RACE_NAME { Terran }\n TYPE { CARRIER,CRUISER} }", {"CARRIER", "CRUISER"}},
        // TYPE last in its block: the brace after the blank is passed and the block's own "}" ends.
        {"RACE { RACE_NAME { Terran }\n TYPE { CARRIER, CRUISER }\n }", {"CARRIER", "CRUISER"}},
        // TYPE not last: the following line is read as a type.
        {"RACE { TYPE { CARRIER }\n RACE_NAME { Terran }\n }", {"CARRIER", "RACE_NAME { Terran"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race_block);
        const std::string text = std::string("CASTE { NAME { M }\nCAREER { NAME { C }\n") + c.race_block + "\n}\n}\n";
        ASSERT_EQ(load(text), 0);
        EXPECT_EQ(defs_.caste(0)->careers[0].races[0].types, c.types);
    }
}

// Nests the given number of careers in each caste, with one race per career whose types are T0, T1
// and so on. Names may repeat, since each caste gets the same one.
std::string entity_castes(int castes, int careers, int types, const std::string& name)
{
    std::string type_list;
    for (int i = 0; i < types; ++i)
        type_list += (i != 0 ? "," : "") + std::string("T") + std::to_string(i);
    std::string text;
    for (int c = 0; c < castes; ++c) {
        text += "CASTE {\nNAME { " + name + " }\n";
        for (int k = 0; k < careers; ++k)
            text += "CAREER {\nNAME { C }\nRACE {\nTYPE {" + type_list + "}\n}\n}\n";
        text += "}\n";
    }
    return text;
}

TEST_F(EntityDefsTest, AFileBeyondALimitOfTheTreeIsRefusedWithALoggedLine)
{
    struct Case {
        const char* what;
        std::string text;
        int result;
    };
    // Two characters and 254 x's make 256 before the line end. The line is only a comment, yet its
    // length alone must get the file refused.
    const std::string long_line = "; " + std::string(254, 'x') + "\n";
    // Each refused count is one past a limit the first case just meets, with the other counts kept
    // small. The 50 types make a line of 196 characters and 51 make 200, so the type count is
    // reached well before the line length matters.
    const Case cases[] = {
        {"at every limit", entity_castes(100, 10, 50, std::string(63, 'N')), 0},
        {"101 castes", entity_castes(101, 1, 1, "M"), 2},
        {"11 careers", entity_castes(1, 11, 1, "M"), 2},
        {"51 types", entity_castes(1, 1, 51, "M"), 2},
        {"a 64-character name", entity_castes(1, 1, 1, std::string(64, 'N')), 2},
        {"a 256-character line", long_line + entity_castes(1, 1, 1, "M"), 2},
        {"a 256-character token", "CASTE { NAME { M }\nCAREER { RACE { TYPE {\n" + std::string(250, 'T') + std::string(6, 'U') + "}\n}\n}\n}\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the message logged by one refused case would still be found when the next
        // case is judged.
        files_.clearDataErrors();
        EXPECT_EQ(load(c.text), c.result);
        // The first case leaves 100 castes in defs_, so the 0 after the second shows that a
        // refused file also drops what was loaded before.
        EXPECT_EQ(defs_.count(), c.result == 0 ? 100 : 0);
        EXPECT_EQ(files_.dataErrors().find("entity.ini: too long or too many") != std::string::npos, c.result != 0);
    }
}

TEST_F(EntityDefsTest, AMissingFileAndAChangedDigestAreRefused)
{
    // No entity.ini has been written at this point. A missing file is told apart by -1 and logs
    // nothing, unlike a digest that does not match.
    files_.start();
    EXPECT_EQ(defs_.load("entity.ini"), -1);
    EXPECT_EQ(files_.dataErrors(), "");

    // raw() stores the text as given, so the made-up digest line stays in front and cannot match
    // the content.
    files_.raw("entity.ini", "0123456789abcdef0123456789abcdef\r\n" + std::string(entity_two_castes));
    files_.start();
    EXPECT_EQ(defs_.load("entity.ini"), 1);
    EXPECT_EQ(defs_.count(), 0);
    EXPECT_NE(files_.dataErrors().find("File ENTITY.INI authenticity verification failed"), std::string::npos);
}

// A file that cannot be opened gives an empty string, which the caller takes as a reason to skip.
// Binary mode keeps the line ends unchanged, and the digest check depends on the exact bytes.
std::string entity_demo_file(const char* name)
{
    std::ifstream in(test_support::demo_data_dir() / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Compares without regard to case against the global asset_manager, so assets.ini must have been
// loaded first; with an empty table the answer is false for every type.
bool entity_type_is_an_asset_kind(const std::string& type)
{
    for (int i = 0; i < asset_manager.count(); ++i) {
        if (strcasecmp(asset_manager.get(i)->type_text, type.c_str()) == 0)
            return true;
    }
    return false;
}

TEST_F(EntityDefsTest, TheDemoFileLoadsAndOffersOnlyTheDemoAssetKinds)
{
    const std::string entity = entity_demo_file("entity.ini");
    const std::string assets = entity_demo_file("assets.ini");
    if (entity.empty() || assets.empty())
        GTEST_SKIP() << "demo data not built";
    files_.raw("entity.ini", entity);
    files_.raw("assets.ini", assets);
    ASSERT_TRUE(files_.start());
    ASSERT_EQ(asset_manager.load("assets.ini"), 0);
    ASSERT_EQ(defs_.load("entity.ini"), 0);
    EXPECT_EQ(defs_.count(), 13);
    for (int i = 0; i < defs_.count(); ++i) {
        for (const EntityCareer& career : defs_.caste(i)->careers) {
            for (const EntityRace& race : career.races) {
                for (const std::string& type : race.types)
                    EXPECT_TRUE(entity_type_is_an_asset_kind(type)) << career.name << ": " << type;
            }
        }
    }
    asset_manager.parse("");
}

}  // namespace

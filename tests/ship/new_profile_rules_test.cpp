/*
 * Checks the rules behind the new-profile form: which castes, careers, start regions and assets go
 * together, and how the choices end up in a player record. A small set of castes, assets and
 * launch bases is loaded into the global tables, a selection is written into the form, and a
 * refresh for the changed field brings the dependent lists and selections into line. The build
 * step then turns the form into a record. Selections are indexes into lists that depend on earlier
 * choices, so caste and race have to be settled before the career, and the career before the
 * region. The text tests at the side need no tables and call the naming functions directly.
 */
#include "ship/new_profile_rules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/asset_manager.h"
#include "core/diagnostics.h"
#include "core/launch_bases.h"
#include "ship/entity_defs.h"
#include "ship/gamer.h"
#include "ship/player_gear.h"

namespace {

// A career selection is an index into the list of its own caste, so order matters here. Entry 0 is
// the commander for EARTHCOM and MILITARY but the elite force pilot for the other castes, and
// entry 1 exists for the first two alone.
const char* const rules_entity = R"(
CASTE
{
    NAME { EARTHCOM }
    CAREER
    {
        NAME { COMMANDER }
        RACE
        {
            RACE_NAME { Terran }
            TYPE { CARRIER}
        }
        TYPE { CRUISER}
    }
    CAREER
    {
        NAME { PLANETARY SUPPORT PILOT }
        TYPE { FIGHTER}
    }
}
CASTE
{
    NAME { MILITARY }
    CAREER
    {
        NAME { COMMANDER }
        RACE
        {
            RACE_NAME { Terran }
            TYPE { CARRIER}
        }
        TYPE { CRUISER}
    }
    CAREER
    {
        NAME { ELITE FORCE PILOT }
        TYPE { FIGHTER}
    }
}
CASTE
{
    NAME { EXPLORER }
    CAREER
    {
        NAME { ELITE FORCE PILOT }
        TYPE { FIGHTER}
    }
}
CASTE
{
    NAME { POLICE }
    CAREER
    {
        NAME { ELITE FORCE PILOT }
        TYPE { FIGHTER}
    }
}
CASTE
{
    NAME { RAIDER }
    CAREER
    {
        NAME { ELITE FORCE PILOT }
        TYPE { FIGHTER}
    }
}
CASTE
{
    NAME { DIPLOMAT }
    CAREER
    {
        NAME { ELITE FORCE PILOT }
        TYPE { FIGHTER}
    }
}
)";

// The third field is the class name that the form and the record report, such as LIGHT CRUISER.
// There is one class of each type, which makes the list of classes shorter than the form's default
// selection.
const char* const rules_assets = R"(CLASS
{
    ASSET { cruiser, CRUISER, LIGHT CRUISER, CRUISER.3D, 0 }
}
CLASS
{
    ASSET { fighter, FIGHTER, INTERCEPTOR, INTERCEPTOR.3D, 0 }
}
)";

// The field names differ from what the rules read in them: the region goes into label and the race
// into career. The zone is derived from the name, so MARS FORT gets MARS FORT ZONE.
LaunchBaseDef rules_base(const char* name, const char* region, const char* race, const char* affiliation)
{
    LaunchBaseDef base;
    base.name = name;
    base.label = region;
    base.career = race;
    base.affiliation = affiliation;
    base.zone = std::string(name) + " ZONE";
    return base;
}

class NewProfileRulesTest : public ::testing::Test {
protected:
    NewProfileRulesTest()
    {
        entity_defs.parse(rules_entity);
        asset_manager.parse(rules_assets);
        // The order matters twice: regions are offered in table order, so region index 1 is MarsZ
        // for a military commander, and one test picks ODD PORT by its index 3.
        launch_base_defs = {rules_base("EARTH DOCK", "EarthZ", "TERRAN", "earthcom"),
            rules_base("MARS FORT", "MarsZ", "TERRAN", "military"),
            rules_base("GAMMA DEN", "GammaZ", "GAMMULAN", "insurgent"),
            rules_base("ODD PORT", "OddZ", "MIXED", "smuggler"),
            rules_base("FAR POST", "FarZ", "MIXED", "explorer"),
            rules_base("PIRATE COVE", "CoveZ", "GAMMULAN", "raider"),
            rules_base("PROCON TOWN", "proconia", "MIXED", "military"),
            rules_base("TERRA PAD", "Terra", "TERRAN", "military"), LaunchBaseDef{}};
        new_profile_reset_selections(form_);
    }
    ~NewProfileRulesTest() override
    {
        // The tables, the gear choice and the debug level are globals, so they are put back here
        // to keep one test from changing the next.
        launch_base_defs.clear();
        asset_manager.parse("");
        entity_defs.parse("");
        player_gear = PlayerGearChoice{};
        debug_level = kept_level_;
    }

    // Returns the regions offered after two refreshes. The caste refresh comes first because
    // career_entry only has a meaning within the career list of the chosen caste.
    std::vector<std::string> regions_for(int caste, int race, int career_entry)
    {
        form_.selection[field_caste] = caste;
        form_.selection[field_race] = race;
        new_profile_refresh(form_, field_caste);
        form_.selection[field_career] = career_entry;
        new_profile_refresh(form_, field_career);
        return form_.regions;
    }

    NewProfileForm form_;
    // Member initialisers run before the constructor body, so this holds the level from before the
    // test, and the destructor restores it even after a failed check.
    int kept_level_ = debug_level;
};

TEST_F(NewProfileRulesTest, ANonTerranRaceTurnsEarthcomAndInsurgentIntoMilitary)
{
    struct Case {
        int caste;
        int race;
        int caste_after;
    };
    // Race 2 and race 10 stand for non-Terrans. The change applies to two castes only: an explorer
    // of race 2 stays an explorer, and a Terran keeps EARTHCOM.
    const Case cases[] = {{profile_caste_earthcom, 2, profile_caste_military}, {profile_caste_insurgent, 10, profile_caste_military},
        {profile_caste_earthcom, profile_race_terran, profile_caste_earthcom}, {profile_caste_explorer, 2, profile_caste_explorer}};
    for (const Case& c : cases) {
        form_.selection[field_caste] = c.caste;
        form_.selection[field_race] = c.race;
        new_profile_refresh(form_, field_race);
        EXPECT_EQ(form_.selection[field_caste], c.caste_after) << c.caste << " " << c.race;
    }
}

TEST_F(NewProfileRulesTest, TheBasesOfferedFollowCasteRaceAndCareer)
{
    using Regions = std::vector<std::string>;
    struct Case {
        const char* what;
        int caste;
        int race;
        int career_entry;
        Regions regions;
    };
    // In this table a region ending in Z lies in space and Terra is on a planet. Commanders
    // therefore lose Terra, the planetary pilot gets nothing else, and an elite pilot gets both
    // kinds. A base of race MIXED admits a Terran, as FarZ shows for the police, and a raider gets
    // CoveZ although its race is GAMMULAN.
    const Case cases[] = {
        // A commander starts in space only; MILITARY takes "earthcom" bases, the PROCON prefix is never offered.
        {"military commander", profile_caste_military, profile_race_terran, 0, {"EarthZ", "MarsZ"}},
        // EARTHCOM takes "military" bases besides its own.
        {"earthcom commander", profile_caste_earthcom, profile_race_terran, 0, {"EarthZ", "MarsZ"}},
        // An elite force pilot may start anywhere his caste may.
        {"military pilot", profile_caste_military, profile_race_terran, 1, {"EarthZ", "MarsZ", "Terra"}},
        {"planetary pilot", profile_caste_earthcom, profile_race_terran, 1, {"Terra"}},
        {"police never insurgent", 6, profile_race_terran, 0, {"EarthZ", "MarsZ", "FarZ", "Terra"}},
        {"diplomat never insurgent", 9, profile_race_terran, 0, {"EarthZ", "MarsZ", "FarZ", "Terra"}},
        {"raider any race", 7, profile_race_terran, 0, {"CoveZ"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(regions_for(c.caste, c.race, c.career_entry), c.regions) << c.what;
}

TEST_F(NewProfileRulesTest, DebugLevelOnePassesEveryCasteAndRaceRule)
{
    FILE* const kept_log = debug_log;
    // The log is pointed at a valid stream before the level is raised. The fixture restores the
    // level but not the log, so the log is put back right after the call.
    debug_log = stdout;
    debug_level = 1;
    const std::vector<std::string> regions = regions_for(profile_caste_military, profile_race_terran, 1);
    debug_log = kept_log;
    // Only the career's region kind and the excluded prefixes still hold.
    EXPECT_EQ(regions, (std::vector<std::string>{"EarthZ", "MarsZ", "GammaZ", "OddZ", "FarZ", "CoveZ", "Terra"}));
}

TEST_F(NewProfileRulesTest, ABaseWhoseAffiliationHasNoCasteCodeIsNotOffered)
{
    EXPECT_EQ(affiliation_code("smuggler"), -1);
    // Index 3 is ODD PORT, whose affiliation is smuggler. At debug level 1 the same base is
    // offered, so the refusal comes from the caste rule and not from its region.
    EXPECT_FALSE(base_admits(launch_base_defs[3], 7, profile_race_terran, 2));
}

TEST_F(NewProfileRulesTest, DefaultSelectionsBeyondShortListsAreClamped)
{
    // The value -1 names no field, so this refresh brings the default selections into line without
    // any choice having changed.
    new_profile_refresh(form_, -1);
    // One asset type and one class of it: the defaults 1 and 2 name no entry.
    ASSERT_EQ(form_.types.size(), 2u);
    EXPECT_EQ(form_.selection[field_asset_type], 1);
    ASSERT_EQ(form_.classes.size(), 1u);
    EXPECT_EQ(form_.selection[field_asset_class], 0);
    EXPECT_STREQ(chosen_asset_class(form_)->className(), "LIGHT CRUISER");
}

TEST_F(NewProfileRulesTest, LabelsOfRegionsAndBases)
{
    EXPECT_EQ(region_label("EarthZ"), "Earth (S)");
    EXPECT_EQ(region_label("Terra"), "Terra (P)");
    // The label takes three letters of the race in capitals and three of the affiliation in small
    // letters: GAMMULAN and insurgent give GAM/ins. A name not in the table comes back as it is.
    EXPECT_EQ(base_label("GAMMA DEN"), "GAMMA DEN [GAM/ins]");
    EXPECT_EQ(base_label("NOWHERE"), "NOWHERE");
}

TEST(NewProfileTexts, AssetNamePrefixes)
{
    struct Case {
        const char* name;
        int caste;
        int race;
        const char* result;
    };
    // The prefix depends on caste and race together: a Terran soldier gets GCV, but race 2 in the
    // same caste gets UCV. An existing prefix is replaced and not doubled, so xcv-HOPE becomes
    // GCV-HOPE. NONE in either case is kept, because it stands for no name.
    const Case cases[] = {{"ENDEAVOUR", profile_caste_earthcom, profile_race_terran, "ECV-ENDEAVOUR"},
        {"ENDEAVOUR", profile_caste_insurgent, profile_race_terran, "ICV-ENDEAVOUR"},
        {"ENDEAVOUR", profile_caste_military, profile_race_terran, "GCV-ENDEAVOUR"},
        {"ENDEAVOUR", profile_caste_military, 2, "UCV-ENDEAVOUR"}, {"ENDEAVOUR", 7, profile_race_terran, "UCV-ENDEAVOUR"},
        {"xcv-HOPE", profile_caste_military, profile_race_terran, "GCV-HOPE"}, {"NONE", profile_caste_military, profile_race_terran, "NONE"},
        {"none", profile_caste_earthcom, profile_race_terran, "none"}};
    for (const Case& c : cases)
        EXPECT_EQ(prefixed_asset_name(c.name, c.caste, c.race), c.result) << c.name;
}

TEST(NewProfileTexts, SelfModelTextureCareerPictureAndScenarioFile)
{
    EXPECT_EQ(self_model_for(0, 0), "officer_mcmdr.3d");
    EXPECT_EQ(self_model_for(0, 1), "officer_fcmdr.3d");
    EXPECT_EQ(self_model_for(9, 0), "marine_sforce.3d");
    EXPECT_EQ(self_texture_for(0, 0, 2), "officer_mcmdr_empirian.tga");
    EXPECT_EQ(self_texture_for(1, 0, 2), "");
    EXPECT_EQ(career_picture(0, 0, 2), "career_mcmdr_EMPIRIAN.bmp");
    EXPECT_EQ(career_picture(5, 0, 1), "career_afm.bmp");
    EXPECT_EQ(career_picture(10, 0, 1), "career_plt.bmp");
    // The flag chooses the letter after the underscore, C without roaming and R with it; the
    // prefix comes from the career.
    EXPECT_EQ(scenario_file_for(0, false), "cmdr_C0000");
    EXPECT_EQ(scenario_file_for(4, true), "mrn_R0000");
}

TEST_F(NewProfileRulesTest, TheBuildWritesTheChoicesIntoTheRecord)
{
    // This global gives the scenario file its R. The fixture does not restore it, hence the reset
    // to 0 at the end of the test.
    new_game_is_roam = 1;
    regions_for(profile_caste_military, profile_race_terran, 0);
    // The regions are now EarthZ and MarsZ, so index 1 means MARS FORT, and the location Mars
    // below is its region without the trailing Z.
    form_.selection[field_region] = 1;
    new_profile_refresh(form_, field_region);
    std::snprintf(form_.player_name, sizeof form_.player_name, "JANE");
    std::snprintf(form_.asset_name, sizeof form_.asset_name, "HOPE");
    form_.selection[field_asset_type] = 1;
    new_profile_refresh(form_, field_asset_type);
    GAMER_CLASS record(GAMER_CLASS::staging{});
    new_profile_build(record, form_);
    EXPECT_STREQ(record.name, "JANE");
    EXPECT_STREQ(record.assetName, "GCV-HOPE");
    EXPECT_STREQ(record.assetClass, "LIGHT CRUISER");
    EXPECT_STREQ(record.launchBase, "MARS FORT");
    EXPECT_STREQ(record.startRegion, "MarsZ");
    EXPECT_STREQ(record.currentLocation, "Mars");
    EXPECT_STREQ(record.launchZone, "MARS FORT ZONE");
    EXPECT_STREQ(record.scenarioFile, "cmdr_R0000");
    EXPECT_EQ(record.gameMode, 0);

    // A fighter takes no asset name.
    regions_for(profile_caste_military, profile_race_terran, 1);
    // The form still holds HOPE from the first build, so NONE shows that the build ignores the
    // typed name for a fighter.
    new_profile_build(record, form_);
    EXPECT_STREQ(record.assetName, "NONE");
    new_game_is_roam = 0;
}

// Making the new record reads the base table again; the chosen base is still the one offered.
TEST_F(NewProfileRulesTest, TheChosenBaseOutlivesAReloadOfTheBaseTable)
{
    regions_for(profile_caste_military, profile_race_terran, 0);
    form_.selection[field_region] = 1;
    new_profile_refresh(form_, field_region);
    // The copy has storage of its own, so moving it into the table frees the elements that the
    // form was filled from. A pointer to the chosen base kept across this step would dangle.
    std::vector<LaunchBaseDef> reloaded = launch_base_defs;
    launch_base_defs = std::move(reloaded);
    GAMER_CLASS record(GAMER_CLASS::staging{});
    new_profile_build(record, form_);
    EXPECT_STREQ(record.launchBase, "MARS FORT");
}

}  // namespace

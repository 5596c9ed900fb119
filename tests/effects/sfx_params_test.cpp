/*
 * Checks the tree of effect parameters held in the global sfx_param_tree, where models hold
 * effects, effects hold mods, and a mod holds an ordered list of text keys and values. createMod
 * finds or makes a section, setParam and the typed setters store text in it, and the typed getters
 * parse that text back. loadTree and saveTree move the whole tree from and to a stream of
 * bracketed sections. Because the tree is global, the fixture empties it around each test. Getters
 * answer through a reference that they leave alone when the key is missing, so the tests fill it
 * beforehand with a value that would stand out.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/dv_math.h"
#include "effects/sfx_params.h"

namespace {

class SfxParams : public ::testing::Test {
protected:
    void SetUp() override { sfx_param_tree.clear(); }
    void TearDown() override { sfx_param_tree.clear(); }

    // Repeated calls return the same mod as long as the tree is not cleared, because createMod
    // returns a section that already exists.
    sfxMod* section() { return dvSFXBase::createMod("Fighter", "Sparks", "Engine"); }
};

std::string sfx_test_saved()
{
    std::ostringstream out;
    dvSFXBase::saveTree(out);
    return out.str();
}

// Keys lose blanks and punctuation at both ends but keep inner blanks, so "--Glow Size!!" becomes
// "Glow Size". Values are trimmed of white space. If either one trims to nothing, setParam returns
// -1 and stores nothing; a null stored_key marks those cases.
TEST_F(SfxParams, SetParamTrimsKeyAndValueOrRefusesWhatTrimsToNothing)
{
    struct Case {
        const char* key;
        const char* value;
        int result;
        const char* stored_key;
        const char* stored_value;
    };
    for (const Case c : {Case{"  Speed ", "\t2.5\r", 0, "Speed", "2.5"},
             Case{"--Glow Size!!", " big one \n", 0, "Glow Size", "big one"},
             Case{".,;- ", "1", -1, nullptr, nullptr}, Case{"Key", "    ", -1, nullptr, nullptr},
             Case{"Key", "\t\r\n", -1, nullptr, nullptr}, Case{"", "1", -1, nullptr, nullptr}}) {
        // Clearing destroys the mod of the previous case, so the pointer has to be fetched again
        // afterwards.
        sfx_param_tree.clear();
        sfxMod* const mod = section();
        EXPECT_EQ(dvSFXBase::setParam(mod, c.key, c.value), c.result) << c.key;
        if (c.stored_key == nullptr) {
            EXPECT_TRUE(mod->params.empty()) << c.key;
            continue;
        }
        ASSERT_EQ(mod->params.size(), 1u) << c.key;
        EXPECT_EQ(mod->params[0].name, c.stored_key);
        EXPECT_EQ(mod->params[0].value, c.stored_value);
    }
}

// The second write reaches the first entry after trimming and a match that ignores case. It
// replaces only the value: the list stays at two, "Speed" stays first, and its spelling is not
// changed to "SPEED".
TEST_F(SfxParams, KeysMatchInAnyLetterCaseAndKeepTheirPlaceAndFirstSpelling)
{
    sfxMod* const mod = section();
    dvSFXBase::setParam(mod, "Speed", "1");
    dvSFXBase::setParam(mod, "Other", "2");
    EXPECT_EQ(dvSFXBase::setParam(mod, " SPEED ", "3"), 0);

    ASSERT_EQ(mod->params.size(), 2u);
    EXPECT_EQ(mod->params[0].name, "Speed");
    EXPECT_EQ(mod->params[0].value, "3");
    float speed = 0.0f;
    dvSFXBase::getFloat(mod, "sPeEd", speed);
    EXPECT_EQ(speed, 3.0f);
}

TEST_F(SfxParams, SectionsMergeInAnyLetterCaseAndNullNamesFindNothing)
{
    sfxMod* const mod = section();
    EXPECT_EQ(dvSFXBase::findMod("FIGHTER", "sparks", "ENGINE"), mod);
    EXPECT_EQ(dvSFXBase::createMod("fighter", "SPARKS", "engine"), mod);
    // The model name differs from the first only in case, so Smoke joins the existing model: one
    // model with two effects.
    dvSFXBase::createMod("FIGHTER", "Smoke", "Engine");
    ASSERT_EQ(sfx_param_tree.size(), 1u);
    EXPECT_EQ(sfx_param_tree[0].effects.size(), 2u);

    EXPECT_FALSE(dvSFXBase::hasMod("Fighter", "Sparks", "Wing"));
    EXPECT_EQ(dvSFXBase::findMod(nullptr, "Sparks", "Engine"), nullptr);
    EXPECT_EQ(dvSFXBase::createMod("Fighter", nullptr, "Engine"), nullptr);
    EXPECT_EQ(dvSFXBase::setParam(nullptr, "Key", "1"), -1);
    EXPECT_EQ(dvSFXBase::setParam(dvSFXBase::findMod("Fighter", "Sparks", "Engine"), nullptr, "1"), -1);
    EXPECT_EQ(sfx_find_param(nullptr, "Key"), nullptr);
    // The pointer was taken before Smoke was added and must still be the section's address, so
    // adding an effect may not move the mods of another.
    EXPECT_EQ(sfx_find_mod("Fighter", "Sparks", "Engine"), mod);
}

// Names are stored cut to sfx_name_limit, yet callers may go on passing the full text, so lookups
// have to allow for the cut.
TEST_F(SfxParams, NamesAndKeysLongerThanTheirFieldsAreCutAndStillFound)
{
    const std::string long_name(70, 'm');
    sfxMod* const mod = dvSFXBase::createMod(long_name.c_str(), "Sparks", long_name.c_str());
    EXPECT_EQ(sfx_param_tree[0].name.size(), sfx_name_limit);
    EXPECT_EQ(dvSFXBase::findMod(long_name.c_str(), "Sparks", long_name.c_str()), mod);

    const std::string long_key(80, 'k');
    dvSFXBase::setParam(mod, long_key.c_str(), "1");
    // The same overlong key must overwrite the first entry. Comparing the full 80 letters with the
    // cut name would add a second one instead.
    dvSFXBase::setParam(mod, long_key.c_str(), "2");
    ASSERT_EQ(mod->params.size(), 1u);
    EXPECT_EQ(mod->params[0].name.size(), sfx_name_limit);
    EXPECT_STREQ(dvSFXBase::findParam(mod, long_key.c_str()), "2");

    // Values have a limit of their own, sfx_value_limit.
    const std::string long_value(300, 'v');
    dvSFXBase::setParam(mod, "Value", long_value.c_str());
    EXPECT_EQ(std::string(dvSFXBase::findParam(mod, "Value")).size(), sfx_value_limit);
}

// A stored value that is not yes, on or true in some letter case reads as false, even "1" or "y".
// "truely" shows that the whole word has to match, not just its start.
TEST_F(SfxParams, GetBoolAcceptsOnlyYesOnAndTrue)
{
    sfxMod* const mod = section();
    struct Case {
        const char* value;
        bool expected;
    };
    for (const Case c : {Case{"yes", true}, Case{"ON", true}, Case{"TRUE", true}, Case{"True", true},
             Case{"1", false}, Case{"y", false}, Case{"no", false}, Case{"truely", false}}) {
        dvSFXBase::setParam(mod, "Flag", c.value);
        // Starting from the opposite of the expected answer makes a getter that writes nothing
        // fail the case.
        bool out = !c.expected;
        EXPECT_EQ(dvSFXBase::getBool(mod, "Flag", out), 0);
        EXPECT_EQ(out, c.expected) << c.value;
    }
    // A missing key also returns 0, so the return value does not tell a caller whether the key was
    // there. Both starting values are tried because either one alone could match a fixed default.
    for (const bool previous : {true, false}) {
        bool out = previous;
        EXPECT_EQ(dvSFXBase::getBool(mod, "Missing", out), 0);
        EXPECT_EQ(out, previous);
    }
    dvSFXBase::setBool(mod, "Flag", true);
    EXPECT_STREQ(dvSFXBase::findParam(mod, "Flag"), "yes");
    dvSFXBase::setBool(mod, "Flag", false);
    bool out = true;
    dvSFXBase::getBool(mod, "Flag", out);
    EXPECT_FALSE(out);
}

TEST_F(SfxParams, NumbersReadAsFarAsTheyGoAndWriteBackReadably)
{
    sfxMod* const mod = section();
    struct Case {
        const char* value;
        float as_float;
        int as_int;
    };
    // Reading stops at the first character that does not fit the type. "1e3" is therefore 1000 as
    // a float but 1 as an int, which stops at the e. Text with no number, such as "abc", gives 0
    // and does not keep the old 99.
    for (const Case c : {Case{"  3.5abc", 3.5f, 3}, Case{"abc", 0.0f, 0}, Case{"-12x", -12.0f, -12},
             Case{"+7", 7.0f, 7}, Case{"1e3", 1000.0f, 1}}) {
        dvSFXBase::setParam(mod, "N", c.value);
        float f = 99.0f;
        int i = 99;
        dvSFXBase::getFloat(mod, "N", f);
        dvSFXBase::getInt(mod, "N", i);
        EXPECT_EQ(f, c.as_float) << c.value;
        EXPECT_EQ(i, c.as_int) << c.value;
    }
    float untouched = 99.0f;
    int also_untouched = 99;
    uint32_t unsigned_untouched = 99;
    dvSFXBase::getFloat(mod, "Missing", untouched);
    dvSFXBase::getInt(mod, "Missing", also_untouched);
    dvSFXBase::getInt(mod, "Missing", unsigned_untouched);
    EXPECT_EQ(untouched, 99.0f);
    EXPECT_EQ(also_untouched, 99);
    EXPECT_EQ(unsigned_untouched, 99u);

    dvSFXBase::setInt(mod, "Count", -42);
    EXPECT_STREQ(dvSFXBase::findParam(mod, "Count"), "-42");
    // Unsigned values such as colours are written through the signed writer.
    dvSFXBase::setInt(mod, "Colour", static_cast<int>(0xff102030u));
    uint32_t colour = 0;
    dvSFXBase::getInt(mod, "Colour", colour);
    EXPECT_EQ(colour, 0xff102030u);

    struct Written {
        float value;
        const char* text;
    };
    // Floats are written with four significant digits, so 1234.567 becomes "1235" while 0.000125
    // keeps all its digits. The check below allows one part in a thousand, about 1.23 for
    // 1234.567, where the rounding costs 0.433.
    for (const Written w : {Written{0.5f, "0.5"}, Written{1234.567f, "1235"}, Written{0.000125f, "0.000125"}}) {
        dvSFXBase::setFloat(mod, "F", w.value);
        EXPECT_STREQ(dvSFXBase::findParam(mod, "F"), w.text);
        float back = 0.0f;
        dvSFXBase::getFloat(mod, "F", back);
        EXPECT_NEAR(back, w.value, w.value * 1e-3f);
    }
}

TEST_F(SfxParams, VectorsRoundTripToThreeDecimalsAndPartialValuesSetWhatTheyHold)
{
    sfxMod* const mod = section();
    dvSFXBase::setVector(mod, "Dir", dvVector(1.0f, 2.5f, -3.0f));
    EXPECT_STREQ(dvSFXBase::findParam(mod, "Dir"), "(1.000, 2.500, -3.000)");

    struct Case {
        const char* value;
        float x, y, z;
    };
    // Components are read in order until one fails, and the rest keep the 9 set before the call.
    // "(4, 5)" leaves z, a bare "7" sets only x, and "(a, 1, 2)" sets nothing although its later
    // numbers are good. The result is 0 in all these cases, and w is not touched.
    for (const Case c : {Case{"(1.000, 2.500, -3.000)", 1.0f, 2.5f, -3.0f}, Case{"(0.12345, 0, 0)", 0.12345f, 0, 0},
             Case{"(4, 5)", 4.0f, 5.0f, 9.0f}, Case{"7", 7.0f, 9.0f, 9.0f}, Case{"(a, 1, 2)", 9.0f, 9.0f, 9.0f},
             Case{"(1,2,3)", 1.0f, 2.0f, 3.0f}}) {
        dvSFXBase::setParam(mod, "Dir", c.value);
        dvVector out(9.0f, 9.0f, 9.0f);
        out.w = 5.0f;
        EXPECT_EQ(dvSFXBase::getVector(mod, "Dir", out), 0);
        EXPECT_EQ(out.x, c.x) << c.value;
        EXPECT_EQ(out.y, c.y) << c.value;
        EXPECT_EQ(out.z, c.z) << c.value;
        EXPECT_EQ(out.w, 5.0f) << c.value;
    }
    // Only writing rounds to three decimals. The same 0.12345 was read in full from text above,
    // but setVector stores it as 0.123.
    dvSFXBase::setVector(mod, "Dir", dvVector(0.12345f, 0.0f, 0.0f));
    dvVector rounded;
    dvSFXBase::getVector(mod, "Dir", rounded);
    EXPECT_EQ(rounded.x, 0.123f);
}

TEST_F(SfxParams, LoadSkipsWhatHasNoSectionAndMergesSectionsInAnyCase)
{
    // Loading replaces the tree rather than adding to it, so this section must be gone afterwards.
    dvSFXBase::createMod("Old", "Sparks", "Gone");
    std::istringstream in("Orphan=1\n"
                          "; a comment\n"
                          "[Fighter.Sparks.Engine]\r\n"
                          "  Rate = 20 \r\n"
                          "\n"
                          "; Hidden=1\n"
                          "no equals sign\n"
                          "[Fighter.Broken]\n"
                          "Lost=1\n"
                          "[FIGHTER.SPARKS.ENGINE]\n"
                          "rate=30\n"
                          "Texture=spark.tga\n"
                          "[Fighter.Smoke.Tail.Left]\n"
                          "Size=2\n"
                          "[NoClose.Smoke.Tail\n"
                          "Lost=2\n");
    EXPECT_EQ(dvSFXBase::loadTree(in), 0);

    // A single model shows that Old was dropped and that the header without a closing bracket
    // created nothing.
    ASSERT_EQ(sfx_param_tree.size(), 1u);
    EXPECT_EQ(sfx_param_tree[0].name, "Fighter");
    const sfxMod* const engine = dvSFXBase::findMod("fighter", "sparks", "engine");
    ASSERT_NE(engine, nullptr);
    // The second Engine header, in capitals, continues the first section: rate=30 overwrites Rate
    // in place, and Texture is added after it.
    ASSERT_EQ(engine->params.size(), 2u);
    EXPECT_EQ(engine->params[0].name, "Rate");
    EXPECT_EQ(engine->params[0].value, "30");
    EXPECT_EQ(engine->params[1].value, "spark.tga");
    // A header is split at its first two dots only, so the third name keeps the rest, "Tail.Left".
    EXPECT_STREQ(dvSFXBase::findParam(dvSFXBase::findMod("Fighter", "Smoke", "Tail.Left"), "Size"), "2");
    EXPECT_EQ(dvSFXBase::findParam(engine, "Hidden"), nullptr);
    // Lost follows a header with only two names. It must be dropped, not added to the Engine
    // section that was open before.
    EXPECT_EQ(dvSFXBase::findParam(engine, "Lost"), nullptr);
    EXPECT_EQ(dvSFXBase::findParam(engine, "Orphan"), nullptr);
}

TEST_F(SfxParams, SavedTreeLoadsBackTheSameWithoutEmptyModelsAndEffects)
{
    sfxMod* const engine = section();
    dvSFXBase::setFloat(engine, "Rate", 0.5f);
    dvSFXBase::setVector(engine, "Dir", dvVector(1.0f, -2.0f, 0.25f));
    dvSFXBase::setBool(engine, "Always", true);
    dvSFXBase::createMod("Fighter", "Smoke", "Tail.Left");
    dvSFXBase::setParam(dvSFXBase::createMod("Carrier", "Sparks", "Deck"), "Texture", "spark.tga");
    // createMod makes all three levels at once, so a model without effects and an effect without
    // mods are pushed in by hand. Index 1 below is Carrier, the second model made.
    sfx_param_tree.push_back(sfxModel{{"Empty"}, {}});
    sfx_param_tree[1].effects.push_back(sfxEffect{{"NoMods"}, {}});

    const std::string saved = sfx_test_saved();
    // Each mod gets a header and a closing blank line, even one without parameters such as
    // Tail.Left. Empty and NoMods have no mod to write and so leave no trace.
    EXPECT_EQ(saved, "[Fighter.Sparks.Engine]\n"
                     "Rate=0.5\n"
                     "Dir=(1.000, -2.000, 0.250)\n"
                     "Always=yes\n"
                     "\n"
                     "[Fighter.Smoke.Tail.Left]\n"
                     "\n"
                     "[Carrier.Sparks.Deck]\n"
                     "Texture=spark.tga\n"
                     "\n");

    std::istringstream in(saved);
    dvSFXBase::loadTree(in);
    EXPECT_EQ(sfx_param_tree.size(), 2u);
    // A second save must give the same text: numbers were already rounded when they were first
    // stored, so another round loses nothing more.
    EXPECT_EQ(sfx_test_saved(), saved);
}

TEST_F(SfxParams, SavingToAFailedStreamWritesNothing)
{
    dvSFXBase::setParam(section(), "Rate", "1");
    std::ostringstream out;
    // The stream has failed before the first write, so saveTree must report -1 instead of success.
    out.setstate(std::ios::failbit);
    EXPECT_EQ(dvSFXBase::saveTree(out), -1);
    EXPECT_TRUE(out.str().empty());
}

}  // namespace

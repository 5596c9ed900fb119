// Tag texts parsed into tag records, and the records copied into a node's list.
#include <gtest/gtest.h>

#include <string>

#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "model/model_tag.h"

namespace {

// A row with TAG_NONE also expects parse to return false; its other fields are still compared.
struct TagParseCase {
    const char* text;
    int kind;
    int number;       // checked for the kinds that take a number
    const char* name;  // mount name, or picture name of ANIMATE and SINGLEFRAME
    int mode;
    int dollar;
    int at;
};

// The fields only a picture tag fills.
struct TagPictureCase {
    const char* text;
    const char* frameName;
    int fixedFrame;
    int secondValue;
    int firstFrame;
    // 100 if the text does not give it.
    int fourthValue;
};

// Picture tags keep their name in frameName and have no number, so this decides which fields a row
// is compared with.
bool tag_takes_number(int kind)
{
    return kind != TAG_ANIMATE && kind != TAG_SINGLEFRAME;
}

TEST(ModelTagParse, KindPrefixNumberAndName)
{
    // The mode is 1 by default, 2 after '_' and 0 after '#'; '$' and '@' set flags instead. TEAM
    // must start the text, while ENGINE is also found after "HULL". Where two keywords occur,
    // "/SHIPCONTRAIL" is a ship and "/CONTRAIL/SHIP" a contrail. A number can be read although no
    // kind matched, as in "X/TEAM:6", and AIRLOCK ignores its number. Numbers too large for 32
    // bits stop at 2147483647, and names are cut to 31 characters.
    const TagParseCase cases[] = {
        {"/GUN:2,LASER", TAG_GUN, 2, "LASER", 1, 0, 0},
        {"/POD:3", TAG_POD, 3, "", 1, 0, 0},
        {"@ANIMATE-SCREEN,-1,0,0,5", TAG_ANIMATE, 0, "SCREEN", 1, 0, 1},
        {"_IG", TAG_IG, 0, "", 2, 0, 0},
        {"#/WP:4", TAG_WP, 4, "", 0, 0, 0},
        // The prefix stands where a starts-with keyword must: it hides the keyword.
        {"$/GUN:1,A", TAG_NONE, 1, "", 1, 1, 0},
        {"/SHIPCONTRAIL", TAG_SHIP, 0, "", 1, 0, 0},
        {"/CONTRAIL/SHIP", TAG_CONTRAIL, 0, "", 1, 0, 0},
        {"/FREIGHT", TAG_IG, 0, "", 1, 0, 0},
        {"/AIRLOCK:4", TAG_AIRLOCK, 0, "", 1, 0, 0},
        {"/LAUNCHBAY:4", TAG_LAUNCHBAY, 4, "", 1, 0, 0},
        {"/CARGOBAY:4", TAG_CARGOBAY, 4, "", 1, 0, 0},
        {"/TURRET:7", TAG_TURRET, 7, "", 1, 0, 0},
        {"/TURRET,X:7", TAG_TURRET, 7, "", 1, 0, 0},  // the name's ',' must follow the ':'
        {"/MISSILE:2", TAG_MISSILE, 2, "", 1, 0, 0},
        {"/SHIP:5", TAG_SHIP, 5, "", 1, 0, 0},
        {"/TEAM:6", TAG_TEAM, 6, "", 1, 0, 0},
        {"X/TEAM:6", TAG_NONE, 6, "", 1, 0, 0},
        {"/COCKPIT", TAG_COCKPIT, 0, "", 1, 0, 0},
        {"HULL/ENGINE", TAG_ENGINE, 0, "", 1, 0, 0},
        {"/TRACTORBEAM", TAG_TRACTORBEAM, 0, "", 1, 0, 0},
        {"SINGLEFRAME-LOGO", TAG_SINGLEFRAME, 0, "LOGO", 1, 0, 0},
        {"PLAIN", TAG_NONE, 0, "", 1, 0, 0},
        {"", TAG_NONE, 0, "", 1, 0, 0},
        {"/GUN:99999999999,B", TAG_GUN, 2147483647, "B", 1, 0, 0},
        {"/GUN:1,ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", TAG_GUN, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 1, 0, 0},
    };
    for (const TagParseCase& c : cases) {
        ModelTag tag;
        EXPECT_EQ(tag.parse(c.text), c.kind != TAG_NONE) << c.text;
        EXPECT_EQ(tag.kind, c.kind) << c.text;
        EXPECT_EQ(tag.mode, c.mode) << c.text;
        EXPECT_EQ(tag.dollarFlag, c.dollar) << c.text;
        EXPECT_EQ(tag.atFlag, c.at) << c.text;
        if (tag_takes_number(c.kind)) {
            EXPECT_EQ(tag.number, c.number) << c.text;
            EXPECT_STREQ(tag.name, c.name) << c.text;
        } else {
            EXPECT_STREQ(tag.frameName, c.name) << c.text;
            // A picture's name must not end up in the mount name as well.
            EXPECT_STREQ(tag.name, "") << c.text;
        }
    }
}

TEST(ModelTagParse, PictureNumbersFollowOnlyANamedPicture)
{
    // Numbers left out at the end keep their defaults of -1, 0, 0 and 100. An empty number between
    // commas is different: it reads as 0, so "SINGLEFRAME-A,,9" gives 0 and 9 rather than -1 and
    // 9. Picture names are cut to 39 characters.
    const TagPictureCase cases[] = {
        {"@ANIMATE-SCREEN,-1,0,0,5", "SCREEN", -1, 0, 0, 5},
        {"ANIMATE-FIRE,3,250,2,7", "FIRE", 3, 250, 2, 7},
        {"ANIMATE-FIRE,3", "FIRE", 3, 0, 0, 100},
        {"ANIMATE-LOGO", "LOGO", -1, 0, 0, 100},
        // No '-' before the first ',': no name, so the numbers are not read.
        {"ANIMATE,1", "", -1, 0, 0, 100},
        {"ANIMATE,1-X,4", "", -1, 0, 0, 100},
        {"SINGLEFRAME-A,,9", "A", 0, 9, 0, 100},
        {"ANIMATE-ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEF,2", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABC", 2, 0, 0, 100},
    };
    for (const TagPictureCase& c : cases) {
        // A new record for each row, so that values from the row before cannot pass for defaults.
        ModelTag tag;
        tag.parse(c.text);
        EXPECT_STREQ(tag.frameName, c.frameName) << c.text;
        EXPECT_EQ(tag.fixedFrame, c.fixedFrame) << c.text;
        EXPECT_EQ(tag.secondValue, c.secondValue) << c.text;
        EXPECT_EQ(tag.firstFrame, c.firstFrame) << c.text;
        EXPECT_EQ(tag.fourthValue, c.fourthValue) << c.text;
        // Playback starts at the fourth number, so 5 gives 5; the default of 100 gives 0 instead.
        EXPECT_EQ(tag.currentFrame, c.fourthValue == 100 ? 0 : c.fourthValue) << c.text;
        EXPECT_EQ(tag.frameLimit, 15) << c.text;
    }
}

TEST(ModelTagRecord, NewRecordIsClearedWithModeOneAndNoVideo)
{
    const ModelTag tag;
    EXPECT_EQ(tag.kind, TAG_NONE);
    EXPECT_EQ(tag.mode, 1);
    EXPECT_EQ(tag.number, 0);
    EXPECT_EQ(tag.pointCount, 0);
    // These three start at -1, so filling the record with zeros is not enough. For a texture, 0
    // would be a valid index.
    EXPECT_EQ(tag.videoFrame, -1);
    EXPECT_EQ(tag.videoTexture, -1);
    EXPECT_EQ(tag.frameSource, -1);
    EXPECT_EQ(tag.effect, nullptr);
    EXPECT_EQ(tag.particleSystem, nullptr);
}

// A copy in a node's list starts without the effect of its source, and the node's destruction
// releases the effect of its own tag once.
TEST(ModelTagRecord, CopiesKeepTheValuesButNotTheEffect)
{
    // The manager is shared by the whole program, so the test compares with the count found here
    // and not with zero.
    const int before = effects_manager.effectCount();
    ModelTag source;
    source.parse("/GUN:3,RAIL");
    source.pointCount = 2;
    source.points[1] = dvVector(1.0f, 2.0f, 3.0f);
    source.effect = new dvFastLaserContrail(nullptr, nullptr, nullptr, nullptr);
    // The manager now counts the source's effect; a copy holding the same pointer would release it
    // a second time.
    effects_manager.addEffect(source.effect);
    {
        dvModel node;
        node.addTag(source);
        // Added twice so that index 1 is the end of the list, where next must be null even though
        // the copy comes from a record.
        node.addTag(source);
        ASSERT_EQ(node.tagCount, 2);
        const ModelTag* const copy = node.getTag(1);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->kind, TAG_GUN);
        EXPECT_EQ(copy->number, 3);
        EXPECT_STREQ(copy->name, "RAIL");
        EXPECT_EQ(copy->points[1].z, 3.0f);
        EXPECT_EQ(copy->effect, nullptr);
        EXPECT_EQ(copy->next, nullptr);
        // An index past the end or below zero gives null and not an error.
        EXPECT_EQ(node.getTag(2), nullptr);
        EXPECT_EQ(node.getTag(-1), nullptr);
        // Gives the first copy an effect of its own, so that the end of this scope, which destroys
        // the node, has exactly one to release.
        node.getTag(0)->effect = new dvFastLaserContrail(nullptr, nullptr, nullptr, nullptr);
        effects_manager.addEffect(node.getTag(0)->effect);
        EXPECT_EQ(effects_manager.effectCount(), before + 2);
    }
    EXPECT_EQ(effects_manager.effectCount(), before + 1) << "the node released its tag's effect only";
    // The source is in no node's list, so its effect is released by hand here, which also clears
    // the pointer.
    source.release();
    EXPECT_EQ(source.effect, nullptr);
    EXPECT_EQ(effects_manager.effectCount(), before);
}

}  // namespace

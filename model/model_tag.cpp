/*
 * Turns the upper-case text of a node tag into a ModelTag record. parse takes mode and flags from
 * the first character, finds the kind in an ordered keyword table, and hands the same text to
 * parsePicture or parseNumber for the arguments. The number and the picture name share a union, so
 * kind decides which of the two may be read. release gives up the particle system and the effect a
 * tag owns, which a copy does not take over.
 */
#include "model/model_tag.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "effects/effects_manager.h"
#include "effects/particle_system_list.h"

namespace {

// A keyword under starts must open the text, so a leading '$', '#', '_' or '@' rules it out; one
// under contains is found behind such a prefix too, as in "$ANIMATE".
enum class TagKeywordTest { starts, contains };

struct TagKeyword {
    const char* word;
    TagKeywordTest test;
    ModelTagKind kind;
};

// In the order they are tried: the first that passes decides.
constexpr TagKeyword tag_keywords[] = {
    {"/COCKPIT", TagKeywordTest::starts, TAG_COCKPIT},
    {"/GUN", TagKeywordTest::starts, TAG_GUN},
    {"/POD", TagKeywordTest::starts, TAG_POD},
    {"/MISSILE", TagKeywordTest::starts, TAG_MISSILE},
    {"/TURRET", TagKeywordTest::starts, TAG_TURRET},
    {"/SHIP", TagKeywordTest::starts, TAG_SHIP},
    {"/CONTRAIL", TagKeywordTest::contains, TAG_CONTRAIL},
    {"ANIMATE", TagKeywordTest::contains, TAG_ANIMATE},
    {"SINGLEFRAME", TagKeywordTest::contains, TAG_SINGLEFRAME},
    {"IG", TagKeywordTest::contains, TAG_IG},
    {"/WP", TagKeywordTest::contains, TAG_WP},
    {"/TEAM", TagKeywordTest::starts, TAG_TEAM},
    {"/WEAPON", TagKeywordTest::contains, TAG_WEAPON},
    {"/ENGINE", TagKeywordTest::contains, TAG_ENGINE},
    {"/REACTOR", TagKeywordTest::contains, TAG_REACTOR},
    {"/CLOAK", TagKeywordTest::contains, TAG_CLOAK},
    {"/LIFESUPPORT", TagKeywordTest::contains, TAG_LIFESUPPORT},
    {"/RADAR", TagKeywordTest::contains, TAG_RADAR},
    {"/NAV", TagKeywordTest::contains, TAG_NAV},
    {"/TRACTORBEAM", TagKeywordTest::contains, TAG_TRACTORBEAM},
    {"/AIRLOCK", TagKeywordTest::contains, TAG_AIRLOCK},
    {"/LAUNCHBAY", TagKeywordTest::contains, TAG_LAUNCHBAY},
    {"/CARGOBAY", TagKeywordTest::contains, TAG_CARGOBAY},
};

// Table order settles texts that hold two keywords: "/GUN:3,ANIMATE" is a TAG_GUN because that
// entry comes before ANIMATE.
ModelTagKind tag_kind_of(const char* text)
{
    for (const TagKeyword& keyword : tag_keywords) {
        const bool passes = keyword.test == TagKeywordTest::starts
            ? std::strncmp(text, keyword.word, std::strlen(keyword.word)) == 0
            : std::strstr(text, keyword.word) != nullptr;
        if (passes)
            return keyword.kind;
    }
    return TAG_NONE;
}

// Optional blanks and sign, then digits up to the first other character; 0 without digits.
// Held to the range of an int so that a long digit run cannot overflow.
int32_t tag_number(const char* text)
{
    // strtol stops at the range of long, which can be wider than 32 bits, hence the second clamp:
    // "3000000000" gives 2147483647.
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Copies [from, to) into the buffer, cut to fit with its terminating zero.
template <size_t N>
void tag_copy_text(char (&buffer)[N], const char* from, const char* to)
{
    // The end must not lie before the start, since a negative difference would become a huge
    // size_t. A 32-byte buffer keeps at most 31 characters.
    const size_t length = std::min(static_cast<size_t>(to - from), N - 1);
    std::memcpy(buffer, from, length);
    buffer[length] = '\0';
}

bool tag_kind_takes_no_arguments(int kind)
{
    // The range leans on the enum order, 13 to 21. TAG_LAUNCHBAY and TAG_CARGOBAY come after it
    // and do read a number.
    return kind == TAG_COCKPIT || kind == TAG_CONTRAIL || kind == TAG_IG ||
           (kind >= TAG_WEAPON && kind <= TAG_AIRLOCK);
}

}  // namespace

ModelTag::ModelTag()
{
    // This is the widest union member, so number is zeroed as well and a fresh tag without a colon
    // reads 0.
    std::memset(frameName, 0, sizeof frameName);
}

// next, particleSystem and effect are left out of the list and stay null, so a copy is not linked
// to other tags.
ModelTag::ModelTag(const ModelTag& other)
    : kind(other.kind),
      dollarFlag(other.dollarFlag),
      value(other.value),
      atFlag(other.atFlag),
      mode(other.mode),
      pointCount(other.pointCount),
      fixedFrame(other.fixedFrame),
      secondValue(other.secondValue),
      fourthValue(other.fourthValue),
      firstFrame(other.firstFrame),
      currentFrame(other.currentFrame),
      frameLimit(other.frameLimit),
      videoFrame(other.videoFrame),
      videoTexture(other.videoTexture),
      frameSource(other.frameSource)
{
    std::memcpy(name, other.name, sizeof name);
    // Copying the whole array also carries over number, which lies in the same bytes.
    std::memcpy(frameName, other.frameName, sizeof frameName);
    for (int i = 0; i < max_tag_points; ++i)
        points[i] = other.points[i];
}

bool ModelTag::parse(const char* text)
{
    mode = 1;
    kind = TAG_NONE;
    frameName[0] = '\0';
    switch (text[0]) {
    case '$': dollarFlag = 1; break;
    case '#': mode = 0; break;
    case '_': mode = 2; break;
    case '@': atFlag = 1; break;
    default: break;
    }
    kind = tag_kind_of(text);
    if (kind == TAG_ANIMATE || kind == TAG_SINGLEFRAME)
        parsePicture(text);
    else if (!tag_kind_takes_no_arguments(kind))
        parseNumber(text);
    return kind != TAG_NONE;
}

// Reads "ANIMATE-FIRE,2,5,1,30" as picture "FIRE", fixedFrame 2, secondValue 5, firstFrame 1 and
// fourthValue 30. Fields that are not given keep the defaults set first.
void ModelTag::parsePicture(const char* text)
{
    fixedFrame = -1;
    secondValue = 0;
    firstFrame = 0;
    fourthValue = 100;
    currentFrame = 0;
    frameLimit = 15;
    const char* const dash = std::strchr(text, '-');
    const char* comma = std::strchr(text, ',');
    const char* const nameEnd = comma != nullptr ? comma : text + std::strlen(text);
    // The numbers belong to a picture name: without one they are not read.
    if (dash == nullptr || dash >= nameEnd)
        return;
    tag_copy_text(frameName, dash + 1, nameEnd);
    int32_t* const fields[] = {&fixedFrame, &secondValue, &firstFrame, &fourthValue};
    for (int32_t* field : fields) {
        if (comma == nullptr)
            return;
        *field = tag_number(comma + 1);
        comma = std::strchr(comma + 1, ',');
    }
    // Reached only when four numbers were given; a shorter list returns from the loop and leaves
    // currentFrame at 0.
    currentFrame = fourthValue;
}

// Reads "/GUN:3,LEFT" as number 3 and name "LEFT"; without a colon both stay as they were.
void ModelTag::parseNumber(const char* text)
{
    const char* const colon = std::strchr(text, ':');
    if (colon == nullptr)
        return;
    number = tag_number(colon + 1);
    if (kind != TAG_GUN && kind != TAG_TURRET)
        return;
    const char* const comma = std::strchr(colon, ',');
    if (comma != nullptr)
        tag_copy_text(name, comma + 1, comma + 1 + std::strlen(comma + 1));
}

// Clearing the pointers makes a second call do nothing. ModelTag has no destructor to do this
// work, so dropping a tag does not release them.
void ModelTag::release()
{
    if (particleSystem != nullptr) {
        particle_systems.remove(particleSystem);
        particleSystem = nullptr;
    }
    if (effect != nullptr) {
        effects_manager.destroyEffect(effect);
        effect = nullptr;
    }
}

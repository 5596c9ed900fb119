// A tag of a model node: what the node marks (a mount, a launch point, the cockpit, a picture, a
// ship system) with up to four points in the node's model space.
#pragma once

#include <cstdint>

#include "core/dv_math.h"

class dvParticleSystem;
class dvFastEffect;

enum ModelTagKind : int32_t {
    TAG_NONE = 0,
    TAG_ANIMATE = 1,
    TAG_POD = 2,
    TAG_MISSILE = 3,
    TAG_SHIP = 4,
    TAG_TEAM = 5,
    TAG_TURRET = 6,
    TAG_COCKPIT = 7,
    TAG_GUN = 8,
    TAG_SINGLEFRAME = 9,
    TAG_CONTRAIL = 10,
    TAG_IG = 11,
    TAG_WP = 12,
    TAG_WEAPON = 13,
    TAG_ENGINE = 14,
    TAG_REACTOR = 15,
    TAG_CLOAK = 16,
    TAG_LIFESUPPORT = 17,
    TAG_RADAR = 18,
    TAG_NAV = 19,
    TAG_TRACTORBEAM = 20,
    TAG_AIRLOCK = 21,
    TAG_LAUNCHBAY = 22,
    TAG_CARGOBAY = 23,
};

inline constexpr int max_tag_points = 4;

struct ModelTag {
    ModelTag();
    // A copy never shares the particle system or effect of its source: they belong to one tag.
    ModelTag(const ModelTag& other);
    ModelTag& operator=(const ModelTag& other) = delete;

    // Fills the record from an upper-case tag text; true when a keyword was found.
    bool parse(const char* text);
    // Deletes the attached particle system and effect, unregistering them first.
    void release();

    ModelTag* next = nullptr;
    int32_t kind = TAG_NONE;
    int32_t dollarFlag = 0;  // '$': the picture is drawn opaque with depth writes
    int32_t value = 0;
    int32_t atFlag = 0;  // '@': the points of an ANIMATE tag do not widen the node's box
    int32_t mode = 1;    // 0 after '#', 2 after '_'
    char name[32] = {};  // mount name of a GUN or TURRET tag
    int32_t pointCount = 0;
    dvParticleSystem* particleSystem = nullptr;
    dvFastEffect* effect = nullptr;
    dvVector points[max_tag_points];
    union {
        int32_t number;
        char frameName[40];  // picture of an ANIMATE or SINGLEFRAME tag
    };
    int32_t fixedFrame = 0;
    int32_t secondValue = 0;
    int32_t fourthValue = 0;
    int32_t firstFrame = 0;
    int32_t currentFrame = 0;
    int32_t frameLimit = 0;
    int32_t videoFrame = -1;
    int32_t videoTexture = -1;
    int32_t frameSource = -1;

private:
    void parsePicture(const char* text);
    void parseNumber(const char* text);
};

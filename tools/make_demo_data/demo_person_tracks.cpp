#include "tools/make_demo_data/demo_person_tracks.h"

#include <cmath>
#include <functional>

namespace {

constexpr int track_frames = 4;
// A looping track's swing in each of its frames.
constexpr float track_beat[track_frames] = {0.0f, 1.0f, 0.0f, -1.0f};

// The arms' swing from the chest that points them level ahead once the body's pitch and the
// chest's lean have turned the chest.
float track_aim(const DemoPersonPose& pose)
{
    return 90.0f + pose.lean - pose.pitch;
}

struct TrackStance {
    const char* word;
    DemoPersonPose base;
};

// Crouched the legs reach out ahead and behind, which brings the hips down; prone the body lies on
// its front with the head ahead, its middle over the feet's place.
const TrackStance track_stances[] = {
    {"Stand", {}},
    {"Crouch", {.shift = {0.0f, -0.37f, 0.0f}, .lean = 20.0f, .legs = {65.0f, -65.0f}}},
    {"Prone", {.pitch = -90.0f, .shift = {0.0f, 0.09f, -0.6f}}},
    {"Fly", {.lean = 10.0f, .legs = {-15.0f, -25.0f}}},
};

struct TrackGait {
    const char* word;  // "" standing still
    float legs;        // the right leg's swing on the beat, the left one's against it
    float legsOut;     // the legs' swing out to the side on the beat
    float lean;
    float arms;        // how empty hands swing on the beat
};

const TrackGait track_gaits[] = {
    {"", 0.0f, 0.0f, 0.0f, 3.0f},
    {"Walk", 25.0f, 0.0f, 0.0f, -20.0f},
    {"WalkLeft", 0.0f, 12.0f, 0.0f, 5.0f},
    {"WalkRight", 0.0f, -12.0f, 0.0f, 5.0f},
    {"WalkBack", -20.0f, 0.0f, -5.0f, 15.0f},
};

const TrackGait track_runs[] = {
    {"Run", 45.0f, 0.0f, 15.0f, -40.0f},
    {"RunBack", -30.0f, 0.0f, -10.0f, 25.0f},
};

// What the hands do with the item they hold. An aimed arm points straight ahead whatever the
// stance, so a weapon in the hand fires where the person faces; others are set against the chest.
struct TrackArm {
    bool aimed;
    float ahead;  // aimed: added to the aim; else the swing itself
    float out;
    bool swings;  // swings with the gait, as an empty hand does
};

struct TrackHands {
    const char* suffix;
    bool ready;  // "Ready" tracks; the others are "Idle" ones
    TrackArm right;
    TrackArm left;
};

const TrackHands track_hands[] = {
    {"", false, {false, 0.0f, 0.0f, true}, {false, 0.0f, 0.0f, true}},
    {"TH", false, {false, 45.0f, 0.0f, false}, {false, 0.0f, 0.0f, true}},
    {"HM", false, {false, 160.0f, 25.0f, false}, {false, 0.0f, 0.0f, true}},
    {"TL", false, {false, 60.0f, 0.0f, false}, {false, 60.0f, 0.0f, false}},
    {"WL", true, {true, 0.0f, 0.0f, false}, {false, 20.0f, 0.0f, false}},
    {"PS", true, {true, 0.0f, 0.0f, false}, {true, -5.0f, -20.0f, false}},
    {"RF", true, {true, 0.0f, 0.0f, false}, {true, -15.0f, -30.0f, false}},
    {"", true, {true, -30.0f, 0.0f, false}, {true, -30.0f, 0.0f, false}},
};

void track_set_arm(DemoPersonPose& pose, int side, const TrackArm& arm, float swing)
{
    pose.arms[side] = arm.aimed ? track_aim(pose) + arm.ahead : arm.ahead + (arm.swings ? swing : 0.0f);
    pose.armsOut[side] = arm.out;
}

std::vector<DemoPersonPose> track_loop(const DemoPersonPose& base, const TrackGait& gait, const TrackHands& hands)
{
    std::vector<DemoPersonPose> frames;
    for (const float beat : track_beat) {
        DemoPersonPose pose = base;
        pose.lean += gait.lean;
        pose.legs[0] += gait.legs * beat;
        pose.legs[1] -= gait.legs * beat;
        pose.legsOut[0] += gait.legsOut * beat;
        pose.legsOut[1] -= gait.legsOut * beat;
        track_set_arm(pose, 0, hands.right, gait.arms * beat);
        track_set_arm(pose, 1, hands.left, -gait.arms * beat);
        frames.push_back(pose);
    }
    return frames;
}

// A device held ready has no suffix: on the move its name is that of the empty hands' track.
bool track_held_device(const TrackHands& hands)
{
    return hands.ready && hands.suffix[0] == '\0';
}

std::string track_hands_name(const char* start, const TrackHands& hands)
{
    return std::string(start) + hands.suffix;
}

// Every stance with every gait and every hold: standing, the gait's word replaces the stance's.
void track_gait_tracks(std::vector<DemoPersonTrack>& tracks)
{
    for (const TrackStance& stance : track_stances) {
        for (const TrackGait& gait : track_gaits) {
            const bool standing = std::string(stance.word) == "Stand";
            for (const TrackHands& hands : track_hands) {
                if (gait.word[0] != '\0' && track_held_device(hands))
                    continue;
                const std::string start = gait.word[0] == '\0'
                                              ? std::string(stance.word) + (hands.ready ? "Ready" : "Idle")
                                              : (standing ? "" : stance.word) + std::string(gait.word);
                tracks.push_back({track_hands_name(start.c_str(), hands), track_loop(stance.base, gait, hands)});
            }
        }
    }
    for (const TrackGait& run : track_runs) {
        for (const TrackHands& hands : track_hands) {
            if (!track_held_device(hands))
                tracks.push_back({track_hands_name(run.word, hands), track_loop({}, run, hands)});
        }
    }
}

// The four frames of a pose that changes once: `at` gives the pose a quarter of the way on.
std::vector<DemoPersonPose> track_once(const std::function<DemoPersonPose(float)>& at)
{
    std::vector<DemoPersonPose> frames;
    for (int f = 0; f < track_frames; ++f)
        frames.push_back(at(static_cast<float>(f) / static_cast<float>(track_frames - 1)));
    return frames;
}

float track_mix(float from, float to, float t)
{
    return from + (to - from) * t;
}

// Jumping, floating and swimming carry nothing in their names: the hands do the same with any item.
void track_plain_tracks(std::vector<DemoPersonTrack>& tracks)
{
    tracks.push_back({"Jump", track_once([](float t) {
        const float up = 0.3f * std::sin(3.14159265f * t);
        return DemoPersonPose{
            .shift = {0.0f, up, 0.0f}, .arms = {150.0f * t, 150.0f * t}, .legs = {40.0f * t, 30.0f * t}};
    })});
    std::vector<DemoPersonPose> floating;
    std::vector<DemoPersonPose> swimming;
    for (const float beat : track_beat) {
        floating.push_back({.shift = {0.0f, -0.6f, 0.0f}, .arms = {10.0f * beat, -10.0f * beat},
            .armsOut = {80.0f, 80.0f}, .legs = {15.0f * beat, -15.0f * beat}});
        swimming.push_back({.pitch = -80.0f, .shift = {0.0f, -0.1f, -0.6f},
            .arms = {150.0f + 50.0f * beat, 150.0f - 50.0f * beat}, .legs = {15.0f * beat, -15.0f * beat}});
    }
    tracks.push_back({"Float", floating});
    tracks.push_back({"Swim", swimming});
    tracks.push_back({"ProneDive", track_once([](float t) {
        const DemoPersonPose& prone = track_stances[2].base;
        return DemoPersonPose{.pitch = prone.pitch * t, .shift = {0.0f, prone.shift[1] * t, prone.shift[2] * t},
            .arms = {track_mix(0.0f, 180.0f, t), track_mix(0.0f, 180.0f, t)}};
    })});
}

// The throw swings the right arm back, over the head and down ahead, from each stance it has.
void track_throws(std::vector<DemoPersonTrack>& tracks)
{
    static constexpr float swing[track_frames] = {-40.0f, 160.0f, 120.0f, 45.0f};
    for (int s = 0; s < 3; ++s) {
        std::vector<DemoPersonPose> frames;
        for (const float arm : swing) {
            DemoPersonPose pose = track_stances[s].base;
            pose.arms[0] = arm - pose.pitch;
            frames.push_back(pose);
        }
        tracks.push_back({std::string(track_stances[s].word) + "GrenadeThrow", frames});
    }
}

// Falling backwards, forwards, folding sideways out of a crouch, and rolling over from prone.
void track_deaths(std::vector<DemoPersonTrack>& tracks)
{
    constexpr float lying = 0.09f;
    tracks.push_back({"Die1", track_once([=](float t) {
        return DemoPersonPose{.pitch = 90.0f * t, .shift = {0.0f, lying * t, 0.0f}, .arms = {160.0f * t, 160.0f * t}};
    })});
    tracks.push_back({"Die2", track_once([=](float t) {
        return DemoPersonPose{.pitch = -90.0f * t, .shift = {0.0f, lying * t, 0.0f}, .arms = {-30.0f * t, -30.0f * t}};
    })});
    tracks.push_back({"Die3", track_once([](float t) {
        const DemoPersonPose& crouch = track_stances[1].base;
        return DemoPersonPose{.roll = 90.0f * t, .shift = {0.0f, track_mix(crouch.shift[1], 0.1f, t), 0.0f},
            .lean = crouch.lean, .legs = {crouch.legs[0], crouch.legs[1]}};
    })});
    tracks.push_back({"Die4", track_once([](float t) {
        DemoPersonPose pose = track_stances[2].base;
        pose.roll = 90.0f * t;
        pose.arms[0] = pose.arms[1] = track_mix(180.0f, 90.0f, t);
        pose.armsOut[0] = pose.armsOut[1] = 60.0f * t;
        return pose;
    })});
}

// The hand signals to the person the player has picked: the right arm does them all.
void track_signals(std::vector<DemoPersonTrack>& tracks)
{
    struct Signal {
        const char* name;
        float ahead[track_frames];
        float out[track_frames];
    };
    static constexpr Signal signals[] = {
        {"SaluteAT", {0.0f, 120.0f, 150.0f, 150.0f}, {0.0f, -30.0f, -40.0f, -40.0f}},
        {"WaveAT", {170.0f, 170.0f, 170.0f, 170.0f}, {0.0f, 25.0f, 45.0f, 25.0f}},
        {"StayThere", {0.0f, 60.0f, 90.0f, 90.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {"FollowMe", {90.0f, 150.0f, 90.0f, 30.0f}, {20.0f, 20.0f, 20.0f, 20.0f}},
    };
    for (const Signal& signal : signals) {
        std::vector<DemoPersonPose> frames;
        for (int f = 0; f < track_frames; ++f)
            frames.push_back({.arms = {signal.ahead[f], 0.0f}, .armsOut = {signal.out[f], 0.0f}});
        tracks.push_back({signal.name, frames});
    }
}

}  // namespace

std::vector<DemoPersonTrack> demo_person_tracks()
{
    std::vector<DemoPersonTrack> tracks;
    track_gait_tracks(tracks);
    track_plain_tracks(tracks);
    track_throws(tracks);
    track_deaths(tracks);
    track_signals(tracks);
    return tracks;
}

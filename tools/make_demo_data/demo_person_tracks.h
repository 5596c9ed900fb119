// The demo person's tracks under the names the item manager forms from the stance, the gait and
// the item in the hands, and the names of its deaths, throws and hand signals, each with simple
// poses that tell it from the others.
#pragma once

#include <string>
#include <vector>

#include "tools/make_demo_data/demo_person_model.h"

struct DemoPersonTrack {
    std::string name;
    std::vector<DemoPersonPose> frames;
};

std::vector<DemoPersonTrack> demo_person_tracks();

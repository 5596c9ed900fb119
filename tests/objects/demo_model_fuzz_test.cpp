// The demo's models cut short and with bytes changed: each is refused or loads, and a craft resting
// on a carrier of each model that loads takes its motion steps with no report from the sanitizers.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/table_codec.h"
#include "model/dv_model.h"
#include "motion_fixture.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

using namespace motion_test;

// The demo models by their bytes: many persons share one image.
std::map<std::vector<uint8_t>, std::string> demo_model_images()
{
    std::map<std::vector<uint8_t>, std::string> images;
    for (const auto& file : std::filesystem::directory_iterator(test_support::demo_data_dir() / "Models")) {
        if (file.path().extension() != ".3D")
            continue;
        const std::string bytes = test_support::read_file(file.path());
        images.emplace(std::vector<uint8_t>(bytes.begin(), bytes.end()), file.path().filename().string());
    }
    return images;
}

// The changed files of one model: cuts, every 0x3F (the high byte of a float near 1) made 0x64
// (near 1e22), and random bytes.
std::vector<std::vector<uint8_t>> demo_model_changes(const std::vector<uint8_t>& image, std::mt19937& random)
{
    std::vector<std::vector<uint8_t>> changes;
    for (const size_t cut : {image.size() / 4, image.size() / 2, image.size() - 1})
        changes.emplace_back(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut));
    for (size_t at = 6; at < image.size(); ++at) {
        if (image[at] != 0x3F)
            continue;
        changes.push_back(image);
        changes.back()[at] = 0x64;
    }
    for (int round = 0; round < 8; ++round) {
        changes.push_back(image);
        for (int k = 0; k < 4; ++k)
            changes.back()[6 + random() % (image.size() - 6)] = static_cast<uint8_t>(random());
    }
    return changes;
}

class DemoModelFuzz : public MotionTest {
protected:
    // A second of motion of a craft landed on a carrier with the model, the carrier as wide as
    // the model's box and the craft flying the model's width a second along it.
    void fly_over(dvModel& model)
    {
        object_group group{.model = &model};
        dynamic carrier;
        make(carrier, CARRIER, &space_);
        carrier.radius = model.boundsDiagonal;
        carrier.model_group = &group;
        dynamic craft;
        make(craft, CRAFT, &space_);
        put(craft, 0.0, model.boundsMax.z);
        craft.vel = vec3d{model.boundsMax.x - model.boundsMin.x, model.boundsMax.y, 0.0};
        craft.on_ground = 1;
        craft.land_on(&carrier, false);
        for (int step = 0; step < 30; ++step) {
            craft.motion_step(frame);
            carrier.motion_step(frame);
        }
        carrier.release_attached();
        test_support::free_collision_caches(group);
    }
};

TEST_F(DemoModelFuzz, EveryChangedDemoModelIsRefusedOrFliesSoundly)
{
    const auto images = demo_model_images();
    ASSERT_FALSE(images.empty()) << "no demo models at " << test_support::demo_data_dir();
    std::mt19937 random(96);
    int serial = 0;
    for (const auto& [image, name] : images) {
        for (const std::vector<uint8_t>& changed : demo_model_changes(image, random)) {
            // A name of its own: the mesh cache knows a file by its name.
            const std::string file = "FUZZ" + std::to_string(serial++) + ".3D";
            SCOPED_TRACE(name + " as " + file);
            dvModel model;
            table_cursor in(changed);
            model.read(in, file.c_str(), nullptr);
            if (model.mesh != nullptr)
                fly_over(model);
        }
    }
}

}  // namespace

// A craft in a bay whose model file the data lacks stays in its bay: launched, it would fly
// without a size.
#include <gtest/gtest.h>

#include <string>

#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "objects/launch_kinds.h"
#include "render/loader_threads.h"
#include "support/object_kit.h"
#include "tests/ai/bay_world.h"

namespace {

// The preload found the models of the named files only; the registry is emptied again on leaving.
class BayModelsFound {
public:
    explicit BayModelsFound(const char* name)
    {
        model_.name = name;
        model_registry.push_back(&model_);
        models_preloaded = true;
    }
    BayModelsFound(const BayModelsFound&) = delete;
    BayModelsFound& operator=(const BayModelsFound&) = delete;
    ~BayModelsFound()
    {
        models_preloaded = false;
        model_registry.clear();
    }

private:
    dvModel model_;
};

TEST(BayLaunchModelTest, OnlyACraftWhoseModelTheDataHoldsLeavesItsBay)
{
    struct Case {
        const char* what;
        int bay;
        bool launched;
        const char* line;  // in the debug log
    };
    // The carrier's bays hold its fighters first, then its shuttles; only the shuttle's model is there.
    const Case cases[] = {
        {"a fighter", 0, false, "CARRIER.3D refused: model FIGHTER.3D missing"},
        {"a shuttle", bay_world::bay_carrier_fighters, true, "SHUTTLE.3D launched from"},
    };
    for (const Case& c : cases) {
        bay_world::BayWorld world;
        dynamic* const carrier = world.make(bay_world::BAY_CARRIER);
        const test_support::CapturedDebugLog log(0);
        const BayModelsFound found("SHUTTLE");
        dynamic* const craft = carrier->launch(carrier->region, LAUNCH_BAY, c.bay, nullptr, 0, nullptr, 1.0f, -1);
        EXPECT_EQ(craft != nullptr, c.launched) << c.what;
        EXPECT_NE(log.text().find(c.line), std::string::npos) << c.what << "\n" << log.text();
    }
}

}  // namespace

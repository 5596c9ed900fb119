// Wrecks in a kit region: the sixteen fragment classes and their types, a wreck type of each
// kind the wreck step tells apart, and a region with a scene, so thrown fragments are listed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "core/object_types.h"
#include "core/region_table.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "objects/fragments.h"
#include "objects/object_lifetime.h"
#include "support/object_kit.h"
#include "world/object_groups.h"

namespace wreck_kit {

// Type indexes of the kit: 1-16 the fragments, then the wrecks.
enum : int {
    WRECK_FIGHTER = 17,    // code 22, blast size 3
    WRECK_GRENADE,         // code 30, blast size 5
    WRECK_ROCKET,          // munition of subtype 11, blast size 2
    WRECK_GROUND,          // code 28: an explosion file and blast size 0
    WRECK_ASTEROID,        // code 6
    WRECK_PERSON,          // code 5
    WRECK_BASE,            // code 25, rebuilt after 30 minutes
    WRECK_SMOKE,           // code 29, the smoke grenade
};

inline constexpr int wreck_rebuild_minutes = 30;

class WreckFixture : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        std::vector<test_support::class_source> classes{class_of("OBJECT", 0, {})};
        std::vector<object_type_source> types{object_type("NONE.3D", 0)};
        for (int i = 1; i <= frag_type_count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "FRAG%02d", i);
            classes.push_back(class_of(name, static_cast<int16_t>(i), {"OBJECT"}));
            object_type_source fragment = object_type(std::string(name) + ".3D", 1);
            fragment.def.life_ms = 12000;
            types.push_back(fragment);
        }
        types.push_back(object_type("FIGHTER.3D", 22));
        types.push_back(object_type("GRENADE_FRAG.3D", 30, OBJDEF_FLAG_MUNITION));
        object_type_source rocket = object_type("ROCKET.3D", 0, OBJDEF_FLAG_MUNITION);
        rocket.def.subtype = 11;
        types.push_back(rocket);
        types.push_back(object_type("BUNKER.3D", 28));
        types.push_back(object_type("ROCK.3D", 6));
        types.push_back(object_type("MAN.3D", 5));
        object_type_source base = object_type("BASE.3D", 25);
        base.def.dormant_ms = wreck_rebuild_minutes;
        types.push_back(base);
        types.push_back(object_type("SMOKE.3D", 29, OBJDEF_FLAG_MUNITION));
        kit_.classes(classes);
        kit_.types(types);
        kit_.regions({"Sol"});
        sol_ = kit_.region_named("Sol");
        sol_->scene = &scene_;
        frag_types_ready = false;
    }

    void TearDown() override
    {
        clear_fragments();
        sol_->scene = nullptr;
        for (dynamic* wreck : wrecks_) {
            wreck->free_parts(false);
            dynamic_release(wreck);
        }
    }

    // A wreck of the type as destruction leaves it: broken apart, its clock just short of the end.
    dynamic* wreck(int type, float radius = 4.0f)
    {
        dynamic* const object = dynamic_allocate();
        object->place(sol_, type, nullptr);
        object->radius = radius;
        object->model_instance = new dvModel();
        object->model_instance->breakApart();
        object->model_instance->debrisClock = object->model_instance->debrisEnd - 1;
        object->status = STATUS_DESTROYED;
        wrecks_.push_back(object);
        return object;
    }

    void clear_fragments()
    {
        while (sol_->statics != nullptr) {
            dynamic* const fragment = sol_->statics;
            sol_->statics = fragment->next;
            fragment->free_parts(false);
            dynamic_release(fragment);
        }
    }

    std::vector<dynamic*> fragments() const
    {
        std::vector<dynamic*> thrown;
        for (dynamic* fragment = sol_->statics; fragment != nullptr; fragment = fragment->next)
            thrown.push_back(fragment);
        return thrown;
    }

    test_support::ObjectKit kit_;
    object_group scene_;
    ::region* sol_ = nullptr;
    std::vector<dynamic*> wrecks_;
};

}  // namespace wreck_kit

// A small world for the script code: two loaded regions of three items each (items 1-3 and 4-6),
// objects added to their lists in order, the command craft and the player's craft, and an empty
// string table (so no script text is looked for in a file). The region table, the loaded regions
// and the player's craft are restored when it goes.
#pragma once

#include <array>
#include <deque>

#include "core/region_table.h"
#include "mission/campaign.h"
#include "mission/script_strings.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "world/region_load.h"
#include "support/object_kit.h"

namespace test_support {

class ScriptWorld {
public:
    ScriptWorld()
    {
        static constexpr uint8_t no_texts[4] = {};
        script_strings_load_image(no_texts, "NONE.DAT");
        kit_.craft_slots();
        for (int r = 0; r < 2; ++r) {
            region& where = regions_[static_cast<size_t>(r)];
            where.index = static_cast<int16_t>(r);
            where.item_count = 3;
            where.first_item = static_cast<int16_t>(1 + 3 * r);
            where.items = &items_[static_cast<size_t>(3 * r)];
            where.loaded = 1;
        }
        regions_[0].next = &regions_[1];
        ::regions = regions_.data();
        ::region_count = static_cast<uint16_t>(regions_.size());
        loaded_regions = regions_.data();
    }

    ~ScriptWorld()
    {
        script_strings_free();
        ::regions = kept_regions_;
        ::region_count = kept_count_;
        loaded_regions = kept_loaded_;
        player_craft = kept_player_;
    }

    ScriptWorld(const ScriptWorld&) = delete;
    ScriptWorld& operator=(const ScriptWorld&) = delete;

    region& area(int r) { return regions_[static_cast<size_t>(r)]; }
    region_item& item(int global_index) { return items_[static_cast<size_t>(global_index - 1)]; }

    // A live object (unless told otherwise) at the end of the region's list.
    dynamic& add(int r, int16_t script_id, bool live = true)
    {
        dynamic& object = objects_.emplace_back();
        object.script_id = script_id;
        object.flags = live ? DYN_FLAG_LIVE : 0;
        place(object, r);
        return object;
    }

    // Links an object (a craft slot, say) at the end of the region's list.
    void place(dynamic& object, int r)
    {
        region& where = area(r);
        object.region = &where;
        object.next = nullptr;
        dynamic** link = &where.objects;
        while (*link != nullptr)
            link = &(*link)->next;
        *link = &object;
    }

private:
    ObjectKit kit_;
    std::array<region, 2> regions_{};
    std::array<region_item, 6> items_{};
    std::deque<dynamic> objects_;
    region* const kept_regions_ = ::regions;
    const uint16_t kept_count_ = ::region_count;
    region* const kept_loaded_ = loaded_regions;
    dynamic* const kept_player_ = player_craft;
};

// Makes step `id` the current campaign step for the scope.
class ScopedCampaignStep {
public:
    explicit ScopedCampaignStep(int32_t id)
    {
        CampaignStep step;
        step.id = id;
        campaign_steps = {step};
        campaign_step_index = 0;
    }
    ~ScopedCampaignStep()
    {
        campaign_steps.clear();
        campaign_step_index = -1;
    }
    ScopedCampaignStep(const ScopedCampaignStep&) = delete;
    ScopedCampaignStep& operator=(const ScopedCampaignStep&) = delete;
};

}  // namespace test_support

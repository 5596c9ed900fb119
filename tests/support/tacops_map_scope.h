// The tactical map open over a region of the test's own, looked at straight down from close by,
// with an empty contact list; the map, the screen centres and the map state are put back when the
// scope ends.
#pragma once

#include <vector>

#include "computers/tacops.h"
#include "core/fixed_math.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/view_projection.h"
#include "mission/save_file_globals.h"
#include "render/host_services.h"
#include "support/screen_size.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/tacops_state.h"

namespace test_support {

class TacopsMapScope {
public:
    static constexpr float close_zoom = 10000.0f;

    TacopsMapScope(region& shown, int width, int height) : screen_(width, height)
    {
        sine_table_fill();
        saved_half_height_ = screen_half_height;
        saved_centre_y_ = view_center_y;
        screen_half_height = view_center_y = height / 2;
        // Without a renderer nothing sets the projection: a 90-degree view keeps it simple.
        projection_matrix.m[0][0] = 1.0f;
        projection_matrix.m[1][1] = 1.0f;
        tacops_init();
        tacops_reset(1);
        map_region = &shown;
        map_region_opened = &shown;
        tacops_zoom = close_zoom;
        contact_count = 0;
        contacts_region = &shown;
    }
    ~TacopsMapScope()
    {
        map_region = nullptr;
        map_region_opened = nullptr;
        contact_count = -1;
        contacts_region = nullptr;
        tacops_label_count = 0;
        tacops_zone = nullptr;
        tacops_zone_shown = 0;
        tacops_init();
        view_mode = 0;
        menu_redraw = 0;
        screen_half_height = saved_half_height_;
        view_center_y = saved_centre_y_;
    }
    TacopsMapScope(const TacopsMapScope&) = delete;
    TacopsMapScope& operator=(const TacopsMapScope&) = delete;

    // The map's labels of one kind, in queue order.
    static std::vector<const TacopsLabel*> labels_of(int kind)
    {
        std::vector<const TacopsLabel*> found;
        for (int i = 0; i < tacops_label_count; ++i)
            if (tacops_labels[i].kind == kind)
                found.push_back(&tacops_labels[i]);
        return found;
    }

private:
    ScreenSizeScope screen_;
    int saved_half_height_ = 0;
    int saved_centre_y_ = 0;
};

}  // namespace test_support

#include "world/on_foot_uses.h"

#include "core/recorded_calls.h"
#include "draw/camera_view.h"
#include "objects/view_selection.h"

void (*portal_menu_opener)() = nullptr;

namespace {

constexpr int uses_forward_view = 1;

}  // namespace

// TODO(stand-in): the station-use menu is not built yet; the request is recorded.
void fp_station_use()
{
    record_call({"fp_station_use", nullptr, nullptr, 0, nullptr, {}});
}

// The destination menu is used from the forward on-foot view.
void fp_portal_use()
{
    if (view_mode != view_mode_on_foot)
        select_view(uses_forward_view);
    if (portal_menu_opener != nullptr)
        portal_menu_opener();
}

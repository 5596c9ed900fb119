#include "menus/portal_menu.h"

#include "core/recorded_calls.h"

// TODO(stand-in): the portal destination menu is not built yet; opening it is only recorded.
void portal_menu_open()
{
    record_call({"portal_menu_open", nullptr, nullptr, 0, nullptr, {}});
}

/*
 * Compares addresses only, so the departing object itself is never read.
 */
#include "world/tacops_objects.h"

#include <algorithm>

#include "world/menu_selection.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"

void tacops_forget_object(const dynamic* object)
{
    // Null would match saved frames whose object is null and erase those views.
    if (object == nullptr)
        return;
    if (selected_object == object)
        selected_object = nullptr;
    if (tacops_object == object)
        tacops_object = nullptr;
    std::erase_if(tacops_view_stack, [object](const tacops_view_frame& frame) { return frame.object == object; });
}

#include "world/tacops_objects.h"

#include "world/tacops_state.h"

// TODO(stand-in): the tactical map keeps no selection or view stack yet; only the object it
// follows is let go.
void tacops_forget_object(const dynamic* object)
{
    if (tacops_object == object)
        tacops_object = nullptr;
}

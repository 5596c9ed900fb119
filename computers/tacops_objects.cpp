#include "computers/tacops_objects.h"

// TODO(stand-in): the tactical map keeps no selection or view stack yet; there is nothing to
// forget.
void tacops_forget_object(const dynamic*)
{
}

#include "sound/sound_objects.h"

// TODO(stand-in): positional sounds are not built yet; no sound follows an object.
void sound_forget_object(const dynamic* object)
{
    (void)object;
}

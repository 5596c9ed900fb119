/*
 * Forwards to the manager only while sfx_enabled is set, which also guards the sound_manager
 * pointer.
 */
#include "sound/sound_objects.h"

#include "sound/sound_manager.h"

void sound_forget_object(const dynamic* object)
{
    if (sfx_enabled != 0)
        sound_manager->forgetObject(object);
}

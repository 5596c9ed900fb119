#include "sound/game_sound.h"

// TODO(stand-in): no sound device yet; the game runs silent.
void sound_init()
{
}

void sound_shutdown()
{
}

void sound_device_update()
{
}

void sound_device_delete()
{
}

void music_start()
{
}

void music_stop()
{
}

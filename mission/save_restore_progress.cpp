/*
 * Forwards load progress to the installed screen hook, or does nothing.
 */
#include "mission/save_restore_progress.h"

void (*save_restore_screen_hook)(float fraction) = nullptr;

void save_restore_progress(float fraction)
{
    if (save_restore_screen_hook != nullptr)
        save_restore_screen_hook(fraction);
}

#include "mission/script_groups.h"

int32_t script_group_flags[script_group_flag_words] = {};

// TODO(stand-in): mission scripts and their groups are not loaded yet; there is no flag word.
void script_group_flags_clear(int32_t mask, int16_t script_id)
{
    (void)mask;
    (void)script_id;
}

// TODO(stand-in): no group has a flag word yet; no bit is set.
bool script_group_flags_test(int32_t mask, int16_t script_id)
{
    (void)mask;
    (void)script_id;
    return false;
}

/*
 * Passes menu command codes to the linked queue, if any.
 */
#include "menus/menu_links.h"

int (*menu_push_command_key)(int code) = nullptr;

bool menu_push_key(int code)
{
    return menu_push_command_key != nullptr && menu_push_command_key(code) != 0;
}

/*
 * Holds the one pointer to the current input system, without owning it, and forwards the key and
 * focus queries to it.
 */
#include "platform/input/input_system.h"

namespace platform {

namespace {

InputSystem* current = nullptr;

}  // namespace

InputSystem* current_input()
{
    return current;
}

void set_current_input(InputSystem* input)
{
    current = input;
}

bool input_key_held(uint8_t key)
{
    return current && current->key_held_now(key);
}

bool input_keyboard_focused()
{
    return current && current->keyboard_focused();
}

}  // namespace platform

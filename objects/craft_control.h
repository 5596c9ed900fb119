// The control record of a craft slot, as far as the controls drive its displays.
#pragma once

#include <cstdint>

struct dynamic;

struct craft_control {
    uint8_t mfd1_page;     // page of the first display
    uint8_t mfd_focus;     // display that keys act on
    uint8_t mfd_toggle_b;
};

// The control record of a craft slot's object, null for an object that is no craft slot.
craft_control* craft_control_of(dynamic* object);

// Arms the craft's weapons.
void craft_arm_weapons(dynamic* object);

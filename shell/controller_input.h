// The pointing device the player chose (Controller setting: 0 none, 1 joystick, 2 mouse,
// 3 gamepad, 4 pad): steering axes with a soft dead zone, the throttle, and the hat switches.
#pragma once

// Hat directions.
enum HatDirection : int { hat_left = 0, hat_down = 1, hat_right = 2, hat_up = 3, hat_centred = 4 };

struct InputControl {
    int hat0_dir;
    int hat1_dir;
    int hat0_prev;
    int hat1_prev;
    int axis_cache[4];  // returned while the window lacks the focus; slot 2 also the throttle
    int hat_mode;       // primary hat: -1 none, 0 views, 1 displays
};

extern InputControl input_control;
extern int throttle_enabled;
extern int primary_hat_enabled;
extern int mouse_invert_y;
extern int axis_centre[4];
extern int hat1_last_preset;

// Start-up step: control_init; returns 1.
int control_open();
// Takes the control settings, polls the devices once and forgets the joystick's centre.
void control_init();

// Axis 0 x, 1 y, 2 throttle, 3 twist or second stick: -1000..1000 with a soft dead zone.
int input_axis(int i);
// 0..100; 100 without a throttle.
int throttle_percent();
// Takes the joystick's present position as its centre (joystick only).
void joystick_centre();

void hat_poll();
void hat_read();
bool has_joystick_throttle();
bool has_twist_axis();
bool has_primary_hat();
bool has_second_hat();
const char* input_device_name();

// The HatMode command: the primary hat switches between views and displays.
void hat_toggle();
// Once per frame: turns hat movements into view and display commands.
void hat_commands();

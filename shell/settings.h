// The shell's uses of the configuration store and the input devices.
#pragma once

// Builds the default settings and key bindings.
void setup_default_settings();

// Loads "trconfig.ini" into the configuration store.
void load_configuration();

// The text of a setting, or null when it is absent; a number setting's value (0 when absent).
const char* setting_text(const char* name);
int setting_number(const char* name);

// Creates the input devices on the game window.
void open_input_devices();
void open_keyboard();
void open_controls();
// Drops every command key still queued.
void flush_keys();

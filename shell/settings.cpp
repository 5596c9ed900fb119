#include "shell/settings.h"

// TODO(stand-in): the configuration store and the input devices are not built yet; nothing is
// loaded, every setting reads as absent and no device is opened.
void setup_default_settings()
{
}

void load_configuration()
{
}

const char* setting_text(const char* name)
{
    (void)name;
    return nullptr;
}

int setting_number(const char* name)
{
    (void)name;
    return 0;
}

void open_input_devices()
{
}

void open_keyboard()
{
}

void open_controls()
{
}

void flush_keys()
{
}

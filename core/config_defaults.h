// The default settings and key bindings of "trconfig.ini".
#pragma once

#include "core/config_mgr.h"

inline constexpr int default_setting_count = 71;
inline constexpr int default_binding_count = 73;

extern const SettingDefault default_settings[default_setting_count];
extern const ConfigBinding default_bindings[default_binding_count];

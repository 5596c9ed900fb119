// The names the LOGISTIX item lists give the special devices.
#pragma once

// The name a special device (items 435-444) is listed by; null for any other item.
const char* special_device_name(int item);

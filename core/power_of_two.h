#pragma once

#include <cstdint>

// The smallest power of two not below n, for 1 <= n <= 65536; 0 for 0 and for anything larger.
uint32_t next_power_of_two(uint32_t n);

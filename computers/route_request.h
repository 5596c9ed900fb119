// The navigation page's request to route the player's craft to the destination chosen there,
// taken when the game returns to flight.
#pragma once

#include <cstdint>

extern uint8_t pending_route_request;

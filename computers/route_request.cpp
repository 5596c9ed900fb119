/*
 * Provides the storage for the pending route request, zero at start.
 */
#include "computers/route_request.h"

uint8_t pending_route_request = 0;

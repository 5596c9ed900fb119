// Whether one region can be reached from another through the links of their items.
#pragma once

struct region;

// The region itself when it can be reached from `from` in at most 32 hops, else null.
region* route_find_plain(region* from, region* to);

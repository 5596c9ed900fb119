// What the camera shows.
#pragma once

struct dynamic;
struct region;

// The object and region the camera shows, or null.
extern dynamic* viewed_object;
extern region* viewed_region;

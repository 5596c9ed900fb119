// The object the player's craft is docking with, or null.
#pragma once

struct dynamic;

extern dynamic* dock_target;

// The object the running mission script acts on.
#pragma once

struct dynamic;

extern dynamic* script_object;

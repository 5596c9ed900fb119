// The objects the tactical operations map refers to.
#pragma once

struct dynamic;

// Removes every reference to an object that is going: the selection, the followed object and
// every saved view that follows it.
void tacops_forget_object(const dynamic* object);

// The objects the tactical operations map refers to.
#pragma once

struct dynamic;

// Removes every reference to the object from the map's selection and view stack.
void tacops_forget_object(const dynamic* object);

// What the sound layer keeps about objects (sources following them).
#pragma once

struct dynamic;

// Stops following the object with any sound.
void sound_forget_object(const dynamic* object);

// Sounds of objects firing.
#pragma once

struct dynamic;

// A sound at the object on the entry of object sounds, in place of the one before.
void play_object_sound(const dynamic* source, const char* name);
// A random "gun0.wav".."gun4.wav" at the object; the b and c forms are the second and third gun
// sounds of fire control, the same effect.
void play_gun_sound(const dynamic* source);
void play_gun_sound_b(const dynamic* source);
void play_gun_sound_c(const dynamic* source);
// A random "turret0.wav".."turret3.wav" at the object.
void play_turret_sound(const dynamic* source);

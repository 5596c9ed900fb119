// Units giving up their attack.
#pragma once

// Every object of every region whose group key is the key breaks off.
void objects_break_off(int key);

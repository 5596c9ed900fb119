// Debug commands of the flight keys: scatter cargo pods round the player and take them away again.
#pragma once

// Fourteen identified pods of the "CARGO1.3D" type in the player's region, each 2097151-4194303
// from the player's craft and facing a random point near it; nothing without that type.
void scatter_cargo_pods();
// Removes every object of the player's region whose type is one of the 13 from the pod type on.
void remove_cargo_pods();

// The object types of the items the player's vehicles launch.
#pragma once

// The object-type index of an item code; 0 when the code has none.
int item_model_index(int item);

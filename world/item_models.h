// The object types of the munitions the player's vehicles launch, and the names of those items.
#pragma once

struct probe_slot;

// The object-type index of the munition model of an item code; 0 when the code or its model is
// unknown.
int item_model_index(int item);
// The display name of a weapon item: the probes' texts, the item table's name for codes 257-415
// and 438, the text of "INFO_NONE" for anything else.
const char* weapon_item_name(int item);
// The text of a probe launcher's state.
const char* probe_state_text(const probe_slot& launcher);
// "Probe 3 " and the probe type's word for launcher 0-9, into buffer (at least 80 characters).
void probe_label(char* buffer, int launcher);

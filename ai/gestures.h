// The end of a person's gesture sequence: the next step of the self-care and restock sequences,
// or the pose and weapon the person had before it.
#pragma once

struct dynamic;

// The object update calls this when the running gesture's timer has run out and the sequence has
// no further step.
void fp_gesture_sequence_end(dynamic& person);

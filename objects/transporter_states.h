// The transporter's two states, shared by the craft and the person variants of the tactical step.
#pragma once

struct dynamic;

// The transporter shimmer of the object's model has run its course (at once without a model).
bool transporter_effect_done(dynamic& object);
// The object has left through the transporter: the status text, the probe report, its removal,
// and the player back aboard the command craft when it was his own person.
void transporter_beamed_up(dynamic& object);
// The object has arrived: it halts under a hold or bail-out order, else follows its waypoints.
void transporter_beamed_down(dynamic& object);

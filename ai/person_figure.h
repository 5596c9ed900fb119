// The model a person holds in its hand, as hung on the body's "~rweapon" node.
#pragma once

class dvModel;
struct dynamic;

// The first child of the body's "~rweapon" node, or null without a body, node or child.
dvModel* fp_hand_model(const dynamic& person);
// The hand's model back at the hand's own position and rotation.
void fp_hand_model_at_rest(const dynamic& person);

// Trail effects on the trail tags of a model tree.
#pragma once

class dvModel;

// model_attach_trails modes.
inline constexpr int TRAILS_ENGINE = 0;
inline constexpr int TRAILS_SMOKE = 1;    // munitions: smoke, but engine trails on "STS_", "SDM_", "ODS_" nodes
inline constexpr int TRAILS_JETPACK = 3;  // engine trails only on nodes named "jetpack..." (any case)

// Gives every trail tag of the node and its descendants a new trail (an existing one is destroyed
// first), registered with the effects manager; sets `started` when any trail was attached.
void model_attach_trails(dvModel* node, int mode, bool& started);
// Marks every trail of the tree finished and unlinks it from its node and tag.
void model_detach_trails(dvModel* node);

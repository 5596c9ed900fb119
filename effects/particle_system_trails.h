// The particle trails of the fragments a bursting munition throws.
#pragma once

class dvModel;
class dvParticleSystem;

// A trail follows the fragment's model, is set up from the "grenade" "trail" parameters and is
// added to the live list, which owns it; null when it cannot be made.
// The blast-fragment sparks: one fire spark.
dvParticleSystem* blast_fragment_sparks(dvModel* model);
// The grenade-fragment smoke: one puff.
dvParticleSystem* grenade_fragment_smoke(dvModel* model);

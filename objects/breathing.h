// The air supply of persons on foot, shared by their motion on land and in water.
#pragma once

struct dynamic;

// Raises or clears the HUD's breathing warning of the player's own person; other persons have none.
void fp_breath_warning(dynamic& person, bool on);

// Refills the person's air at the surface (the player hears the breath when it was not full).
void fp_refill_air(dynamic& person);

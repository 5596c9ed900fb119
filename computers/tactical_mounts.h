// The TACTICAL loadout's mounts sub-page: weapons, probes or mines of the shown craft or of the
// capital ship's sub-kind, loaded from and unloaded to the ship's cargo one unit per click.
#pragma once

// Sets the item range of the craft kind (and, for the capital ship, the sub-kind 0 weapons,
// 1 probes, 2 mines) and draws the page with its header.
void tactical_mounts_page(int kind, int index);

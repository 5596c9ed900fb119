// The named-texture tree of the 2D layer.
#pragma once

// Frees every named texture (their names are looked up again on next use).
void texture_tree_free();

#include "draw/texture_tree.h"

// TODO(stand-in): the 2D layer's named textures do not exist yet; there is nothing to free.
void texture_tree_free()
{
}

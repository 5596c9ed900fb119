// Model groups: a group per model file, with one member group per node of the model, so that
// every node has a radius and the matrix into its own space.
#pragma once

struct object_group;

// The linked group of the model file (one trailing 'C' of the name dropped), its model cloned
// from the preloaded tree; an unknown model gives a group of the empty model. Null only when no
// model can be made.
object_group* load_model_file(const char* file_name);

// The player's own texture for the two commander models (any case), else null; the models are
// made with it as their texture override.
const char* player_model_texture(const char* model_file);

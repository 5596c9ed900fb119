// The trees the preload thread read, searched by the upper-case base name of a model file.
#pragma once

class dvModel;

// The first registered tree whose name is the file's base name (the name up to its first '.',
// in any case); null when the preload has not read it. Searched under the model-list lock, so
// that an append of the preload thread cannot overlap it.
const dvModel* find_registered_model(const char* fileName);

// True when the preload has read the model folder and found no file of this base name (a model
// missing from the data); false while it has not, so that a missing model is never guessed.
bool model_file_missing(const char* fileName);

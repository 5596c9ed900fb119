// Reading an instance file: the placed model instances of a terrain's objects.
#pragma once

#include <vector>

#include "world/object_groups.h"

// The instances of the file, in file order; empty when it cannot be read.
std::vector<placed_instance> read_instance_file(const char* file_name);

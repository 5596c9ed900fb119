#include "mission/script_object.h"

dynamic* script_object = nullptr;

#include "objects/status_text.h"

char status_text[status_text_capacity] = {};

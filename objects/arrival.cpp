#include "objects/dynamic.h"

void dynamic::arrive(dynamic* obj)
{
    (void)obj;
}

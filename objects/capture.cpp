#include "objects/dynamic.h"

void dynamic::capture(dynamic* captor)
{
    (void)captor;
}

#include "objects/dynamic.h"

void dynamic::area_order_step()
{
}

void dynamic::build_sweep_list()
{
}

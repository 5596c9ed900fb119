#include "tools/make_demo_data/steps.h"

// Each writer added here reads its source under data/tables and writes into the out directory.
std::span<const DemoDataStep> demo_data_steps()
{
    return {};
}

#include "model/instance_files.h"

// TODO(stand-in): instance files are not read yet; every file holds no instances.
std::vector<placed_instance> read_instance_file(const char* file_name)
{
    (void)file_name;
    return {};
}

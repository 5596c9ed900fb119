#include "render/host_services.h"

int screen_width = 0;
int screen_height = 0;
int screen_half_width = 0;
int screen_half_height = 0;
int view_center_x = 0;
int view_center_y = 0;

namespace {

int no_messages()
{
    return 1;
}

void nothing() {}

dvModel* no_model(const char*)
{
    return nullptr;
}

void no_model_to_free(dvModel*) {}

}  // namespace

HostServices host_services = {
    .pump_messages = no_messages,
    .present_frame = nothing,
    .release_particle_devices = nothing,
    .release_grass_devices = nothing,
    .restore_grass_devices = nothing,
    .read_model_file = no_model,
    .free_model = no_model_to_free,
};

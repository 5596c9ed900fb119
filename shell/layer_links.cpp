#include "shell/layer_links.h"

#include <thread>

#include "core/diagnostics.h"
#include "effects/particle_system_list.h"
#include "model/model_file.h"
#include "render/host_services.h"
#include "shell/entry.h"
#include "shell/game_main.h"
#include "shell/window_size.h"
#include "terrain/grass_device.h"

namespace {

std::thread::id main_thread;

void release_particle_devices()
{
    if (particle_list != nullptr)
        particle_list->releaseDeviceResources();
}

// A fatal end shuts the game down as a quit does. The loader threads cannot be stopped from one
// of themselves (an allocation failure while a model is read), so the graphics then stay.
void fatal_game_shutdown()
{
    game_shutdown();
    if (std::this_thread::get_id() == main_thread)
        shutdown_graphics();
}

}  // namespace

void link_lower_layers()
{
    main_thread = std::this_thread::get_id();
    fatal_shutdown = fatal_game_shutdown;
    host_services = {
        .pump_messages = pump_messages,
        .present_frame = present_frame,
        .release_particle_devices = release_particle_devices,
        .release_grass_devices = grass_release_device_objects,
        .restore_grass_devices = grass_restore_device_objects,
        .read_model_file = model_read_file,
        .free_model = model_free,
    };
}

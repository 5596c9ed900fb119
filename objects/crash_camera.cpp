#include <cstdint>

#include "draw/camera_view.h"
#include "objects/region_update.h"

namespace {

// Binary angles per second of the camera's circling while the munition falls and nears the
// ground, and of its swing back as it pulls in.
constexpr uint64_t crash_camera_fall_yaw = 0x71C0000;
constexpr uint64_t crash_camera_near_yaw = 0xAAA0000;
constexpr double crash_camera_return_yaw = 298261600.0;
// Straight down, as the pitch is counted.
constexpr uint32_t crash_camera_down = 0x40000000;
constexpr float crash_camera_near_distance = 152.4f;

// angle x ms / divisor in 64 bits, wrapped to a binary angle.
uint32_t crash_camera_share(uint64_t angle, int ms, uint64_t divisor)
{
    return static_cast<uint32_t>(angle * static_cast<uint64_t>(ms) / divisor);
}

void crash_camera_falling(int ms)
{
    external_view_distance += static_cast<float>(ms * crash_camera_near_distance / 1000.0);
    view_pitch -= crash_camera_share(view_pitch + crash_camera_down, ms, 5000);
    view_yaw += crash_camera_share(crash_camera_fall_yaw, ms, 1000);
}

void crash_camera_near_ground(int ms)
{
    view_pitch -= crash_camera_share(view_pitch + crash_camera_down, ms, 500);
    const float far = static_cast<float>(static_cast<int>(camera_far_distance));
    external_view_distance += ms * 0.001f * (far - external_view_distance);
    if (external_view_distance > far)
        external_view_distance = far;
    view_yaw += crash_camera_share(crash_camera_near_yaw, ms, 1000);
}

void crash_camera_struck(int ms)
{
    external_view_distance -= ms * 0.001f * external_view_distance;
    if (external_view_distance <= crash_camera_near_distance) {
        external_view_distance = crash_camera_near_distance;
        crash_camera_state = 0;
    }
    if (external_view_distance >= camera_far_distance * 7.0f / 8.0f)
        return;
    view_pitch -= static_cast<uint32_t>(static_cast<uint64_t>(view_pitch * static_cast<double>(ms) * 0.0005));
    view_yaw -= static_cast<uint32_t>(static_cast<int64_t>(ms / 1000.0 * crash_camera_return_yaw));
}

}  // namespace

void crash_camera_step(int ms)
{
    switch (crash_camera_state) {
    case 1:
        crash_camera_falling(ms);
        break;
    case 2:
        crash_camera_near_ground(ms);
        break;
    case 3:
        crash_camera_struck(ms);
        break;
    default:
        break;
    }
}

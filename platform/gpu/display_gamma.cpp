#include "platform/gpu/display_gamma.h"

namespace platform::gpu {

GammaRamp identity_gamma_ramp()
{
    GammaRamp ramp{};
    for (uint32_t i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<uint16_t>(i * 257);
    return ramp;
}

DeviceGamma::~DeviceGamma()
{
    give_back();
}

void DeviceGamma::set(const GammaRamp& ramp)
{
    ramp_ = ramp;
    ramp_set_ = true;
    if (!windowed_)
        show();
}

void DeviceGamma::set_windowed(bool windowed)
{
    windowed_ = windowed;
    if (windowed_)
        give_back();
    else if (ramp_set_)
        show();
}

void DeviceGamma::show()
{
    // A display whose own ramp cannot be read is left alone: it could not be given back.
    if (!display_changed_ && !display_.read(&original_))
        return;
    display_changed_ = display_.write(ramp_) || display_changed_;
}

void DeviceGamma::give_back()
{
    if (display_changed_)
        display_.write(original_);
    display_changed_ = false;
}

}  // namespace platform::gpu

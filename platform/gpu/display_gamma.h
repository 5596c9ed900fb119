// A device's gamma ramp and the display's. The display's ramp is shared with every other
// program, so only a full-screen device shows its ramp there; a windowed device keeps it to
// itself. The display gets its own ramp back when the device returns to a window or goes away.
#pragma once

#include "platform/gpu/device_types.h"

namespace platform::gpu {

// Every level passed through as it is.
GammaRamp identity_gamma_ramp();

// The display's own ramp, as the device reaches it.
class GammaDisplay {
public:
    // False when the display's ramp cannot be read or written.
    virtual bool read(GammaRamp* ramp) const = 0;
    virtual bool write(const GammaRamp& ramp) = 0;

protected:
    ~GammaDisplay() = default;
};

class DeviceGamma {
public:
    // Starts windowed with the identity ramp; the display must outlive this.
    explicit DeviceGamma(GammaDisplay& display) : display_(display) {}
    // Gives the display its own ramp back.
    ~DeviceGamma();
    DeviceGamma(const DeviceGamma&) = delete;
    DeviceGamma& operator=(const DeviceGamma&) = delete;

    void set(const GammaRamp& ramp);
    const GammaRamp& ramp() const { return ramp_; }
    // The device starts or is reset with these present parameters.
    void set_windowed(bool windowed);

private:
    void show();
    void give_back();

    GammaDisplay& display_;
    GammaRamp ramp_ = identity_gamma_ramp();
    GammaRamp original_{};  // the display's own, while it shows ramp_
    bool windowed_ = true;
    bool ramp_set_ = false;
    bool display_changed_ = false;
};

}  // namespace platform::gpu

// The graphics system on SDL and OpenGL: one adapter per display, its modes from SDL, and
// devices made on the game's window.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/gpu/gl_context.h"
#include "platform/gpu/gl_device.h"
#include "platform/gpu/gl_formats.h"

namespace platform::gpu {

namespace {

constexpr uint32_t headless_width = 1024;
constexpr uint32_t headless_height = 768;

// Only two answers come out: 16 bits per pixel gives fmt_r5g6b5, and every other depth, SDL's 24
// and 32 alike, gives fmt_x8r8g8b8. modes() compares against this result, so asking it for a third
// format finds nothing.
uint32_t format_of_mode(const SDL_DisplayMode& mode)
{
    return SDL_BITSPERPIXEL(mode.format) == 16 ? fmt_r5g6b5 : fmt_x8r8g8b8;
}

// Shared by the device type, format and multisample checks, so a colour format refused by one is
// not accepted as a colour target by another.
bool render_target_format(uint32_t format)
{
    switch (format) {
    case fmt_a8r8g8b8: case fmt_x8r8g8b8: case fmt_r5g6b5: case fmt_a16b16g16r16f: case fmt_r32f: case fmt_g16r16f:
    case fmt_a32b32g32r32f: case fmt_a2r10g10b10:
        return true;
    default:
        return false;
    }
}

class GlSystem : public System {
public:
    // Pairs with the SDL_InitSubSystem in create_gl_system. SDL counts these calls, so video stays
    // up while another holder still has it.
    ~GlSystem() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    // SDL returns a negative number on failure. Cast as it is, that would become a huge count and
    // let any adapter index pass the range checks below, so it becomes 0 first.
    uint32_t adapter_count() const override { return static_cast<uint32_t>(std::max(0, SDL_GetNumVideoDisplays())); }

    Result adapter_identifier(uint32_t adapter, uint32_t flags, AdapterIdentifier* identifier) const override
    {
        if (adapter >= adapter_count() || identifier == nullptr)
            return err_invalid_call;
        // Fields not written below read as zero; the strings are cut to their arrays and always
        // terminated.
        std::memset(identifier, 0, sizeof *identifier);
        std::snprintf(identifier->driver, sizeof identifier->driver, "%s", SDL_GetCurrentVideoDriver());
        // SDL may have no name for a display, and a null must not reach %s.
        std::snprintf(identifier->description, sizeof identifier->description, "OpenGL 3.3 core on %s",
            SDL_GetDisplayName(static_cast<int>(adapter)) != nullptr ? SDL_GetDisplayName(static_cast<int>(adapter))
                                                                      : "display");
        // Numbered from one: adapter 0 is DISPLAY1.
        std::snprintf(identifier->device_name, sizeof identifier->device_name, "DISPLAY%u", adapter + 1);
        return ok;
    }

    // Modes of a format, each size once (the highest refresh rate SDL lists first).
    std::vector<DisplayMode> modes(uint32_t adapter, uint32_t format) const
    {
        std::vector<DisplayMode> found;
        // A failure gives a negative count, which skips the loop and leaves only the fallback
        // below.
        const int count = SDL_GetNumDisplayModes(static_cast<int>(adapter));
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(static_cast<int>(adapter), i, &mode) != 0 || mode.w <= 0 || mode.h <= 0 ||
                format_of_mode(mode) != format)
                continue;
            const DisplayMode entry = {static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h),
                static_cast<uint32_t>(mode.refresh_rate), format};
            // Entries are the same only when width, height and refresh rate all agree: 1920x1080
            // at 60 and at 144 are both kept. What this drops is SDL modes that differ only in
            // pixel formats which format_of_mode folds into one.
            const bool seen = std::any_of(found.begin(), found.end(), [&](const DisplayMode& m) {
                return m.width == entry.width && m.height == entry.height && m.refresh_rate == entry.refresh_rate;
            });
            if (!seen)
                found.push_back(entry);
        }
        // Keeps the fmt_x8r8g8b8 list from being empty: without a matching mode the desktop's is
        // the single entry, 1024x768 at 60 on a display that reports 0x0. Another format may well
        // have a count of zero.
        if (found.empty() && format == fmt_x8r8g8b8) {
            DisplayMode desktop{};
            adapter_display_mode(adapter, &desktop);
            found.push_back(desktop);
        }
        return found;
    }

    uint32_t adapter_mode_count(uint32_t adapter, uint32_t format) const override
    {
        return static_cast<uint32_t>(modes(adapter, format).size());
    }

    Result enum_adapter_modes(uint32_t adapter, uint32_t format, uint32_t mode, DisplayMode* out) const override
    {
        // The list is built anew on each call, here and for the count, so an index is good only
        // while SDL's modes stay the same. Valid indices run from 0 to the count less one.
        const std::vector<DisplayMode> found = modes(adapter, format);
        if (out == nullptr || mode >= found.size())
            return err_invalid_call;
        *out = found[mode];
        return ok;
    }

    Result adapter_display_mode(uint32_t adapter, DisplayMode* mode) const override
    {
        SDL_DisplayMode current{};
        if (mode == nullptr || SDL_GetDesktopDisplayMode(static_cast<int>(adapter), &current) != 0)
            return err_invalid_call;
        // A display without a desktop (the offscreen driver) reports 0x0: it takes the game's
        // own size.
        if (current.w <= 0 || current.h <= 0) {
            *mode = {headless_width, headless_height, 60, fmt_x8r8g8b8};
            return ok;
        }
        *mode = {static_cast<uint32_t>(current.w), static_cast<uint32_t>(current.h),
            static_cast<uint32_t>(current.refresh_rate), format_of_mode(current)};
        return ok;
    }

    Result check_device_type(uint32_t adapter, uint32_t device_type, uint32_t display_format,
        uint32_t back_buffer_format, bool windowed) const override
    {
        if (adapter >= adapter_count() || device_type != devtype_hal)
            return err_not_available;
        // The display format must be one of the two that format_of_mode can give. The back buffer
        // may be any render target format and need not match it.
        const bool display_ok = display_format == fmt_x8r8g8b8 || display_format == fmt_r5g6b5;
        return display_ok && render_target_format(back_buffer_format) ? ok : err_not_available;
    }

    Result check_device_format(uint32_t adapter, uint32_t device_type, uint32_t adapter_format, uint32_t usage,
        uint32_t resource_type, uint32_t check_format) const override
    {
        if (adapter >= adapter_count() || device_type != devtype_hal)
            return err_not_available;
        // The usage bits are tried in order and the first one set decides: with both set, only the
        // depth test counts. The texture checks further down are reached only without either.
        if ((usage & usage_depthstencil) != 0)
            return format_is_depth(check_format) ? ok : err_not_available;
        if ((usage & usage_rendertarget) != 0)
            return render_target_format(check_format) ? ok : err_not_available;
        // GL's S3TC formats are for flat and cube textures only, not 3-D ones.
        if (resource_type == rtype_volumetexture && format_is_block_compressed(check_format))
            return err_not_available;
        // Only whether a GL format exists matters here; the description filled in is dropped.
        GlFormat gl{};
        return gl_format(check_format, &gl) ? ok : err_not_available;
    }

    Result check_depth_stencil_match(uint32_t adapter, uint32_t device_type, uint32_t adapter_format,
        uint32_t render_target_format_code, uint32_t depth_stencil_format) const override
    {
        return format_is_depth(depth_stencil_format) ? ok : err_not_available;
    }

    Result check_device_multisample_type(uint32_t adapter, uint32_t device_type, uint32_t surface_format,
        bool windowed, uint32_t multisample_type, uint32_t* quality_levels) const override
    {
        // No multisampling is accepted for any format. Otherwise the format must be one that can
        // be drawn to, and this is tested first, so that max_samples is not asked about the rest.
        const bool drawable = render_target_format(surface_format) || format_is_depth(surface_format);
        if (multisample_type != multisample_none
            && (!drawable || !multisample_fits(multisample_type, max_samples(surface_format))))
            return err_not_available;
        // One quality level for every supported type; on a refusal the caller's value is left
        // untouched.
        if (quality_levels != nullptr)
            *quality_levels = 1;
        return ok;
    }

    Result device_caps(uint32_t adapter, uint32_t device_type, Caps* caps) const override
    {
        if (caps == nullptr || adapter >= adapter_count() || device_type != devtype_hal)
            return err_invalid_call;
        *caps = standard_caps();
        // The capabilities are the same for every adapter but for this number.
        caps->adapter_ordinal = adapter;
        return ok;
    }

    Result create_device(uint32_t adapter, uint32_t device_type, uint32_t behavior_flags, PresentParameters* params,
        Device** device) override
    {
        if (device == nullptr || params == nullptr || params->device_window == nullptr || device_type != devtype_hal)
            return err_invalid_call;
        // The window pointer is taken to be an SDL_Window. The caller's device pointer is written
        // only on success, so after an error it still holds what it held before.
        GlDevice* made = GlDevice::create(static_cast<SDL_Window*>(params->device_window), params);
        if (made == nullptr)
            return err_not_available;
        *device = made;
        return ok;
    }

private:
    // Asked of the current context, or before there is one of a hidden window's own; kept,
    // since the answer is the GL implementation's.
    uint32_t max_samples(uint32_t format) const
    {
        const auto known = max_samples_.find(format);
        if (known != max_samples_.end())
            return known->second;
        // Declared outside the condition so that a hidden context, when one is made, stays current
        // through gl_max_samples and goes away on return. With a context already current it stays
        // empty. A failed probe returns 0 without being kept, so the next call tries again.
        std::optional<HiddenContext> probe;
        if (SDL_GL_GetCurrentContext() == nullptr && !probe.emplace().made())
            return 0;
        const uint32_t most = gl_max_samples(format);
        max_samples_.emplace(format, most);
        return most;
    }

    mutable std::unordered_map<uint32_t, uint32_t> max_samples_;
};

}  // namespace

// Returns null when SDL has no video. Video is started before the object exists because the
// destructor always stops it; the caller owns the result.
System* create_gl_system()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    return new GlSystem();
}

}  // namespace platform::gpu

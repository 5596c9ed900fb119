// The light table: every change is kept and sent to the device at once.
#include "render/gfx_d3d.h"

namespace gpu = platform::gpu;

namespace {

// Keeps a table of lights by id and mirrors it to the device. Setters go through changeLight,
// which edits the kept description and then sends the whole of it, while getters read the table
// and do not ask the device. Whether a light is on is stored beside the description and sent
// separately by enableLight. Without a device the table still works. An id that is not in the
// table makes a setter do nothing and a getter leave its outputs as they were.
gpu::ColorValue light_colour_value(uint32_t colour)
{
    float c[4];
    colour_to_floats(c, colour);
    return {c[0], c[1], c[2], c[3]};
}

// The reverse of light_colour_value, used by the getters to pack the stored floats back into one
// word.
uint32_t colour_word(const gpu::ColorValue& value)
{
    const float c[4] = {value.r, value.g, value.b, value.a};
    uint32_t colour = 0;
    floats_to_colour(colour, c);
    return colour;
}

bool known_light_type(uint32_t type)
{
    return type == LIGHT_POINT || type == LIGHT_SPOT || type == LIGHT_DIRECTIONAL;
}

// The direction is non-zero because a directional light needs one. A constant attenuation of 1
// keeps the Direct3D divisor from being zero if the type is later changed to point or spot.
LightRecord new_light()
{
    LightRecord record;
    record.light.type = LIGHT_DIRECTIONAL;
    record.light.direction = {1.0f, 0.0f, 0.0f};
    record.light.attenuation0 = 1.0f;
    return record;
}

}  // namespace

// Points into the table, so the result must not be used after that light is deleted.
LightRecord* GfxD3D::findLight(int light)
{
    const auto found = lights.find(light);
    return found != lights.end() ? &found->second : nullptr;
}

const LightRecord* GfxD3D::findLight(int light) const
{
    const auto found = lights.find(light);
    return found != lights.end() ? &found->second : nullptr;
}

void GfxD3D::sendLight(int id, const LightRecord& record)
{
    if (device != nullptr)
        device->set_light(static_cast<uint32_t>(id), &record.light);
}

// The lowest free id. The description itself reaches the device with the first setter.
int GfxD3D::createLight()
{
    int id = 0;
    // Ids of deleted lights are used again: with 0, 1 and 3 taken, the new light gets 2. A caller
    // must therefore forget an id once it is deleted.
    while (lights.count(id) != 0)
        ++id;
    if (device != nullptr)
        device->light_enable(static_cast<uint32_t>(id), true);
    LightRecord record = new_light();
    // Matches the enable call above, so that enabledLightCount includes the new light.
    record.enabled = true;
    lights.emplace(id, record);
    return id;
}

int GfxD3D::enabledLightCount() const
{
    int count = 0;
    for (const auto& [id, record] : lights)
        count += record.enabled ? 1 : 0;
    return count;
}

// Takes a position from 0 to the table size less one, not an id; the two can differ once lights
// have been deleted. Deleting during a walk by position shifts the lights behind it.
int GfxD3D::lightAt(int n) const
{
    if (n < 0 || n >= static_cast<int>(lights.size()))
        return -1;
    auto it = lights.begin();
    std::advance(it, n);
    return it->first;
}

void GfxD3D::deleteLight(int light)
{
    if (findLight(light) == nullptr)
        return;
    // Switched off while the record still exists, because enableLight ignores unknown ids. Erasing
    // first would leave the light burning on the device with no id to reach it.
    enableLight(light, false);
    lights.erase(light);
}

void GfxD3D::enableLight(int light, bool on)
{
    LightRecord* const record = findLight(light);
    if (record == nullptr)
        return;
    if (device != nullptr)
        device->light_enable(static_cast<uint32_t>(light), on);
    // Kept even when there is no device, so the table holds the wanted state.
    record->enabled = on;
}

// The callback edits the stored light in place, and the full description follows to the device, so
// each setter costs one send. For an unknown id the callback is not run.
template <typename Change>
void GfxD3D::changeLight(int light, Change change)
{
    LightRecord* const record = findLight(light);
    if (record == nullptr)
        return;
    change(record->light);
    sendLight(light, *record);
}

// An unknown type keeps the old one; the light is sent all the same.
void GfxD3D::setLightType(int light, int type)
{
    changeLight(light, [type](gpu::Light& l) {
        if (known_light_type(static_cast<uint32_t>(type)))
            l.type = static_cast<uint32_t>(type);
    });
}

void GfxD3D::setLightPosition(int light, const dvVector& position)
{
    changeLight(light, [&position](gpu::Light& l) { l.position = {position.x, position.y, position.z}; });
}

void GfxD3D::setLightDirection(int light, const dvVector& direction)
{
    // The vector is stored as given, without normalising, and getLightDirection returns the same
    // values.
    changeLight(light, [&direction](gpu::Light& l) { l.direction = {direction.x, direction.y, direction.z}; });
}

void GfxD3D::setLightDiffuse(int light, uint32_t colour)
{
    changeLight(light, [colour](gpu::Light& l) { l.diffuse = light_colour_value(colour); });
}

void GfxD3D::setLightSpecular(int light, uint32_t colour)
{
    changeLight(light, [colour](gpu::Light& l) { l.specular = light_colour_value(colour); });
}

void GfxD3D::setLightAmbient(int light, uint32_t colour)
{
    changeLight(light, [colour](gpu::Light& l) { l.ambient = light_colour_value(colour); });
}

void GfxD3D::setLightRange(int light, float range)
{
    changeLight(light, [range](gpu::Light& l) { l.range = range; });
}

void GfxD3D::setLightFalloff(int light, float falloff)
{
    changeLight(light, [falloff](gpu::Light& l) { l.falloff = falloff; });
}

void GfxD3D::setLightAttenuation(int light, float a0, float a1, float a2)
{
    // Direct3D divides by a0 + a1 * d + a2 * d * d at distance d. With 1, 0 and 0.25, a light 2
    // units away has 1 / 2 of its strength.
    changeLight(light, [=](gpu::Light& l) {
        l.attenuation0 = a0;
        l.attenuation1 = a1;
        l.attenuation2 = a2;
    });
}

void GfxD3D::setLightCone(int light, float inner, float outer)
{
    // Direct3D takes both as full cone angles in radians, with the inner no larger than the outer.
    changeLight(light, [=](gpu::Light& l) {
        l.theta = inner;
        l.phi = outer;
    });
}

// The output is written only for a known light, so callers should give it a starting value to
// recognise a miss.
void GfxD3D::getLightType(int light, int& out) const
{
    const LightRecord* const record = findLight(light);
    if (record != nullptr && known_light_type(record->light.type))
        out = static_cast<int>(record->light.type);
}

void GfxD3D::getLightPosition(int light, dvVector& out) const
{
    const LightRecord* const record = findLight(light);
    if (record == nullptr)
        return;
    out.x = record->light.position.x;
    out.y = record->light.position.y;
    out.z = record->light.position.z;
}

void GfxD3D::getLightDirection(int light, dvVector& out) const
{
    const LightRecord* const record = findLight(light);
    if (record == nullptr)
        return;
    out.x = record->light.direction.x;
    out.y = record->light.direction.y;
    out.z = record->light.direction.z;
}

void GfxD3D::getLightDiffuse(int light, uint32_t& out) const
{
    if (const LightRecord* const record = findLight(light))
        out = colour_word(record->light.diffuse);
}

void GfxD3D::getLightSpecular(int light, uint32_t& out) const
{
    if (const LightRecord* const record = findLight(light))
        out = colour_word(record->light.specular);
}

void GfxD3D::getLightAmbient(int light, uint32_t& out) const
{
    if (const LightRecord* const record = findLight(light))
        out = colour_word(record->light.ambient);
}

void GfxD3D::getLightRange(int light, float& out) const
{
    if (const LightRecord* const record = findLight(light))
        out = record->light.range;
}

void GfxD3D::getLightFalloff(int light, float& out) const
{
    if (const LightRecord* const record = findLight(light))
        out = record->light.falloff;
}

// Either all three values are written or none.
void GfxD3D::getLightAttenuation(int light, float& a0, float& a1, float& a2) const
{
    const LightRecord* const record = findLight(light);
    if (record == nullptr)
        return;
    a0 = record->light.attenuation0;
    a1 = record->light.attenuation1;
    a2 = record->light.attenuation2;
}

void GfxD3D::getLightCone(int light, float& inner, float& outer) const
{
    const LightRecord* const record = findLight(light);
    if (record == nullptr)
        return;
    inner = record->light.theta;
    outer = record->light.phi;
}

// Reports the flag last stored by createLight or enableLight.
void GfxD3D::isLightEnabled(int light, bool& out) const
{
    if (const LightRecord* const record = findLight(light))
        out = record->enabled;
}

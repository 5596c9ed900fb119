/*
 * Provides the shared base of the particle effects: a node that follows a model, handle or matrix,
 * and a system that keeps particles with one sprite each, paired by index. init places the
 * particles at the node's position, update counts the living, and placeSprites turns them into
 * camera-facing squares. Set the count and texture name before init, which respawns the particles
 * and loads the texture. Parameter loading follows that same order.
 */
#include "effects/particle_system.h"

#include <strings.h>

#include <cmath>
#include <iterator>
#include <numbers>

#include "core/random.h"
#include "core/random_float.h"
#include "effects/particle_system_list.h"
#include "model/dv_model.h"
#include "model/model_anchor.h"
#include "platform/gpu/device_types.h"
#include "render/engine_log.h"
#include "render/gfx.h"
#include "render/texture_entry.h"

namespace {

namespace gpu = platform::gpu;

// The position is the type number, and the string names the type when settings are looked up or
// saved, so order and spelling both matter.
constexpr const char* particle_type_names[] = {"Manual", "Sparks", "Smoke", "FlareLight", "BitmapExplosion",
    "Bubbles", "Snow", "ShockWave", "Laser", "Light", "Electricity", "ShockWave3D", "Shield", "SparkRing", "Blood",
    "BloodSplat", "Animation", "Decal", "Weather", "Lightning", "Spiral"};

// Corners of the unit square in the order the batches give texture coordinates.
const dvVector particle_unit_corners[4] = {
    dvVector(-0.5f, -0.5f, 0.0f), dvVector(0.5f, -0.5f, 0.0f), dvVector(0.5f, 0.5f, 0.0f), dvVector(-0.5f, 0.5f, 0.0f)};

// The renderer's index of the texture, or -1 (reported) when it cannot be loaded.
int particle_texture_load(const char* name)
{
    const int loaded = renderer != nullptr && name != nullptr
        ? renderer->loadTexture(name, gpu::fmt_a8r8g8b8, TEX_NO_MIPMAPS, 0, 0)
        : -1;
    if (loaded < 0) {
        engine_log.writeText("Cannot load particle texture: ", name);
        return -1;
    }
    return loaded;
}

}  // namespace

uint32_t particle_alpha_bits(float alpha)
{
    // Rounds to nearest and keeps one byte: 55 gives 0x37000000, while 256 would wrap to 0.
    return (static_cast<uint32_t>(std::lrint(alpha)) & 0xffu) << 24;
}

const char* particle_type_name(int type)
{
    constexpr int count = static_cast<int>(std::size(particle_type_names));
    return type >= 0 && type < count ? particle_type_names[type] : nullptr;
}

dvNode::~dvNode()
{
    // Gives back the reference taken in followModelHandle; the plain model and matrix pointers are
    // not released here.
    if (modelHandle != nullptr)
        modelHandle->release();
}

void dvNode::update()
{
    if (model != nullptr) {
        transform = model->drawMatrix;
    } else if (modelHandle != nullptr) {
        // When the handle's model is gone the last transform stays, so the effect remains where
        // the model was.
        if (modelHandle->model != nullptr)
            transform = modelHandle->model->drawMatrix;
    } else if (matrix != nullptr) {
        transform = *matrix;
    } else {
        transform.identity();
    }
    position = transform.transform(offset);
}

void dvNode::followModel(dvModel* followed)
{
    model = followed;
    update();
}

void dvNode::followModelHandle(ModelAnchor* followed)
{
    // The new reference is taken before the old one is dropped, so following the same handle again
    // cannot free it in between.
    if (followed != nullptr)
        followed->addRef();
    if (modelHandle != nullptr)
        modelHandle->release();
    modelHandle = followed;
    update();
}

void dvNode::followMatrix(const dvMatrix* followed)
{
    // Only the pointer is kept and it is read at each update, so the matrix must outlive its use
    // here.
    matrix = followed;
    update();
}

dvParticleSystem::dvParticleSystem(
    int count, const dvVector& emitterOffset, int blend, const char* texture_, int effectType)
    : blendMode(blend), type(effectType)
{
    offset = emitterOffset;
    if (texture_ != nullptr)
        textureName = texture_;
    setParticleCount(count);
}

int dvParticleSystem::init()
{
    // Brings the position up to date first, because respawnAll puts the particles there.
    dvNode::update();
    texture = -1;
    aliveCount = 0;
    respawnAll();
    if (!textureName.empty())
        texture = particle_texture_load(textureName.c_str());
    return 0;
}

int dvParticleSystem::clear()
{
    particles.clear();
    sprites.clear();
    return 0;
}

void dvParticleSystem::respawnParticle(Particle& p)
{
    p.position = position;
    p.flags |= PARTICLE_ALIVE;
    // A remainder of 0 to 199 plus 55 gives an alpha of 55 to 254, so no particle starts out
    // clear.
    p.alpha = static_cast<float>(game_rand() % 200 + 55);
    p.colour = particle_alpha_bits(p.alpha) | 0x00ffffffu;
    p.velocity.setZero();
    p.size = random_float(10.0f) + 1.0f;
}

bool dvParticleSystem::update()
{
    aliveCount = 0;
    for (Particle& p : particles) {
        if (!p.alive())
            continue;
        // Nothing is moved or faded here; a particle dies once its alpha or size has been brought
        // down to 0. The return value turns false when none is left.
        if (p.alpha <= 0.0f || p.size <= 0.0f)
            p.flags &= ~PARTICLE_ALIVE;
        else
            ++aliveCount;
    }
    return aliveCount > 0;
}

void dvParticleSystem::submitSprites()
{
    if (particle_list != nullptr && !textureMissing())
        particle_list->submit(*this);
}

void dvParticleSystem::buildGeometry()
{
    if (renderer == nullptr)
        return;
    dvMatrix view;
    renderer->getViewMatrix(view);
    placeSprites(view);
}

dvVector dvParticleSystem::placeSprites(const dvMatrix& toView)
{
    dvMatrix camera;
    camera.inverse(toView);
    // The camera's right and up, once per system: each sprite then costs four scaled additions.
    const dvVector eye = camera.transform(dvVector(0.0f, 0.0f, 0.0f));
    // Taking the eye away leaves only the camera's rotation, so the same four offsets serve each
    // sprite. With size 4, a corner lies 2 units right or left and 2 up or down from the particle.
    dvVector corners[4];
    for (int k = 0; k < 4; ++k)
        corners[k] = camera.transform(particle_unit_corners[k]) - eye;

    for (size_t i = 0; i < sprites.size(); ++i) {
        const Particle& p = particles[i];
        // The sprite of a dead particle keeps its old corners and colour, so readers have to check
        // the particle first.
        if (!p.alive())
            continue;
        ParticleSprite& sprite = sprites[i];
        for (int k = 0; k < 4; ++k)
            sprite.corners[k] = p.position + corners[k] * p.size;
        // Opacity comes from the particle's alpha; the top byte of its colour is ignored.
        sprite.colour = particle_alpha_bits(p.alpha) | (p.colour & 0x00ffffffu);
    }
    return eye;
}

int dvParticleSystem::respawnAll()
{
    aliveCount = 0;
    for (Particle& p : particles)
        respawnParticle(p);
    return static_cast<int>(particles.size());
}

int dvParticleSystem::loadParams(const char* model, const char* mod)
{
    const sfxMod* const section = findMod(model, particle_type_name(type), mod);
    if (section == nullptr)
        return -1;
    // setParticleCount ignores 0 and below, so without this a section with no particle count would
    // keep the old particles.
    clear();
    const char* const texture_ = findParam(section, "Texture");
    textureName = texture_ != nullptr ? texture_ : "";
    // A missing key keeps the current mode; a value other than AlphaBlend, in any letter case,
    // means additive.
    if (const char* const blend = findParam(section, "BlendMode"))
        blendMode = strcasecmp(blend, "AlphaBlend") == 0 ? 1 : 0;
    int count = 0;
    getInt(section, "NumParticles", count);
    setParticleCount(count);
    // Virtual, so a derived system restarts its own state too, now that the name and count are in
    // place.
    init();
    return 0;
}

int dvParticleSystem::saveParams(const char* model, const char* mod)
{
    sfxMod* const section = createMod(model, particle_type_name(type), mod);
    setParam(section, "Texture", textureName.c_str());
    setParam(section, "BlendMode", blendMode == 1 ? "AlphaBlend" : "AddAlpha");
    setInt(section, "NumParticles", static_cast<int>(particles.size()));
    return 0;
}

void dvParticleSystem::killAll()
{
    // Only the flags change; aliveCount follows at the next update that counts them.
    for (Particle& p : particles)
        p.flags &= ~PARTICLE_ALIVE;
}

void dvParticleSystem::setParticleCount(int n)
{
    // A negative count from a parameter section would ask for billions of particles.
    if (n <= 0)
        return;
    // Both arrays change together, since placeSprites uses a sprite's index to find its particle.
    particles.resize(static_cast<size_t>(n));
    sprites.resize(static_cast<size_t>(n));
}

bool dvParticleSystem::setTexture(const char* name)
{
    // Loads the new texture before letting go of the old one, so a failure leaves the system as it
    // was.
    const int loaded = particle_texture_load(name);
    if (loaded < 0)
        return false;
    textureName = name;
    if (texture != -1)
        renderer->releaseTexture(texture);
    texture = loaded;
    return true;
}

dvVector random_direction(float length)
{
    const float azimuth = 2.0f * std::numbers::pi_v<float> * random_float(1.0f);
    // Drawing the cosine evenly from -1 to 1 spreads directions evenly over the sphere; drawing
    // the angle itself would crowd them at the poles. A draw of 0.5 gives cosine 0, a direction on
    // the equator.
    const float polar = std::acos(2.0f * random_float(1.0f) - 1.0f);
    const float ring = std::sin(polar);
    return dvVector(ring * std::cos(azimuth), ring * std::sin(azimuth), std::cos(polar)) * length;
}

void set_particle_blend(int blendMode)
{
    if (renderer == nullptr)
        return;
    renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_disable);
    renderer->setTextureStageState(1, gpu::tss_alphaop, gpu::top_disable);
    renderer->setTextureStageState(0, gpu::tss_alphaarg2, gpu::ta_diffuse);
    // Additive: the source, weighted by vertex alpha alone, is added to what is already there.
    if (blendMode == 0) {
        renderer->setState(RS_SRCBLEND, gpu::blend_src_alpha);
        renderer->setState(RS_DESTBLEND, gpu::blend_one);
        renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg2);
    } else if (blendMode == 1) {
        // Ordinary blending, with texture alpha times vertex alpha as the weight. Modes other than
        // 0 and 1 leave the blend factors as they are.
        renderer->setState(RS_SRCBLEND, gpu::blend_src_alpha);
        renderer->setState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
        renderer->setTextureStageState(0, gpu::tss_alphaarg1, gpu::ta_texture);
        renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_modulate);
    }
}

// The base of the CPU particle effects: where the emitter sits, the particles, and the
// camera-facing squares they are drawn as. The base alone shows still white squares of random
// size and transparency at the emitter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/dv_math.h"
#include "effects/sfx_params.h"

class ModelAnchor;
class dvModel;

// Bit 0 of Particle::flags; the other bits belong to the subclasses.
inline constexpr uint32_t PARTICLE_ALIVE = 1;

struct Particle {
    bool alive() const { return (flags & PARTICLE_ALIVE) != 0; }

    uint32_t flags = 0;
    dvVector origin;
    dvVector position;  // world, or the followed frame for subclasses that draw there
    dvVector velocity;  // world units per second
    uint32_t colour = 0;  // ARGB; only red, green and blue reach the sprite
    float alpha = 0.0f;   // 0..255
    float auxA = 0.0f;
    float size = 0.0f;    // edge of the sprite square, world units
    float auxB = 0.0f;
    // Effect clock seconds; a float would lose the milliseconds after some hours of running.
    double birthTime = 0.0;
};

// A particle's square, corners in the order of the texture coordinates the batches give them.
struct ParticleSprite {
    dvVector corners[4];
    uint32_t colour = 0;
};

// The name of an effect type (the middle level of a system's parameter section); null when the
// type is not one.
const char* particle_type_name(int type);

// Where an emitter is: `offset` in the frame of what it follows, `position` in the world.
class dvNode {
public:
    dvNode() = default;
    dvNode(const dvNode&) = delete;
    dvNode& operator=(const dvNode&) = delete;
    // Lets go of the followed model's anchor.
    ~dvNode();

    // Takes the followed frame as it is now and places the emitter in it: a model node as it was
    // last drawn, else the anchor's model (the last frame kept once the model is gone), else the
    // matrix, else the world.
    void update();
    // The node is not owned and must outlive the emitter, or be unfollowed with null.
    void followModel(dvModel* followed);
    // Holds the anchor until the emitter goes, so the model may go first.
    void followModelHandle(ModelAnchor* followed);
    // The matrix is not owned and must outlive the node, or be unfollowed with null.
    void followMatrix(const dvMatrix* followed);

    void getPosition(dvVector& out) const { out = position; }
    void getOffset(dvVector& out) const { out = offset; }
    void setOffset(const dvVector& to) { offset = to; }

    dvVector position;
    dvVector offset;
    dvModel* model = nullptr;
    ModelAnchor* modelHandle = nullptr;  // one reference held
    const dvMatrix* matrix = nullptr;
    dvMatrix transform;  // what was followed at the last update; identity when nothing is
};

class dvParticleSystem : public dvNode, private dvSFXBase {
public:
    // Neither loads the texture nor emits: subclass constructors end with init().
    dvParticleSystem(int count, const dvVector& emitterOffset, int blend, const char* texture, int effectType);
    dvParticleSystem(const dvParticleSystem&) = delete;
    dvParticleSystem& operator=(const dvParticleSystem&) = delete;
    virtual ~dvParticleSystem() = default;

    // Places the emitter, emits every particle and loads the texture; always 0.
    virtual int init();
    // Drops every particle; always 0.
    virtual int clear();
    virtual void respawnParticle(Particle& p);
    virtual void preUpdate() {}
    virtual void updateTransform() { dvNode::update(); }
    // Counts the live particles, killing those faded or shrunk to nothing; false when none is left.
    virtual bool update();
    // Hands the live particles' sprites to the frame's batch of this blend mode and texture.
    virtual void submitSprites();
    // Squares facing the camera of the current view, for the live particles.
    virtual void buildGeometry();
    // Emits every particle again; returns the particle count.
    virtual int respawnAll();
    virtual void drawDirect() {}
    virtual void releaseDeviceResources() {}
    // Reads texture, blend mode and particle count from the section (model, type name, mod) and
    // starts again; -1 and nothing changed when there is no such section.
    virtual int loadParams(const char* model, const char* mod);
    // Writes them there, making the section when it is missing; always 0.
    virtual int saveParams(const char* model, const char* mod);

    // Marks every particle dead.
    void killAll();
    // Resizes the particles and sprites to n, new ones dead; 0 keeps them as they are.
    void setParticleCount(int n);
    // Changes the texture of a running system; false, keeping the old one, when it cannot load.
    bool setTexture(const char* name);
    // A named texture that did not load: the sprites are not drawn rather than drawn bare.
    bool textureMissing() const { return texture == -1 && !textureName.empty(); }

    // Draws at once, outside the batches, the sprites of the live particles whose colour is not 0.
    void drawSprites();
    // Draws at once, outside the batches, the live particles as point sprites whose size falls
    // with their distance.
    void drawPointSprites();

protected:
    // Turns the live particles' squares to the camera and colours them with their rounded alpha;
    // `toView` takes the particles' frame to view space. Returns the camera's position in that
    // frame.
    dvVector placeSprites(const dvMatrix& toView);

    // The immediate draw of a subclass's drawDirect, in three steps: the world matrix, the
    // pushed states and the ring are set up; the sprites are drawn; everything is put back.
    // Nothing is drawn and nothing need be ended when begin returns false.
    bool beginDirectDraw(const dvMatrix& world);
    void drawDirectSprites();
    void endDirectDraw();

public:
    int texture = -1;  // renderer texture, -1 for none
    std::string textureName;
    int blendMode = 0;  // 0 additive, 1 alpha blended
    int type = 0;
    std::vector<Particle> particles;
    std::vector<ParticleSprite> sprites;  // parallel to particles
    int aliveCount = 0;
};

// Alpha rounded half to even, low 8 bits, as the top byte of a colour.
uint32_t particle_alpha_bits(float alpha);

// A random direction, uniform over the sphere, of the given length (w 1). Two draws.
dvVector random_direction(float length);

// Puts the states of blend mode 0 (additive) or 1 (alpha blended) into the renderer's state
// cache and texture stages; the caller applies them.
void set_particle_blend(int blendMode);

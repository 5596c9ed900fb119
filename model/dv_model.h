// A node of a model tree; the root stands for the whole model. The preload thread reads one tree
// per model file into the registry; game code constructs a tree from a file name, which clones
// the registered tree: the clone shares its meshes and owns everything else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/dv_math.h"

class dvFastContrail;
class dvFastEffect;
class dvMesh;
class ModelAnchor;
class SpacePhenomenon;
struct ModelTag;
struct QueuedLook;
struct table_cursor;

inline constexpr int max_model_children = 100;

// One bolt of a node's electricity: points in the node's mesh space, times on the effect clock.
struct ElectricBolt {
    dvVector start;
    dvVector end;
    dvVector startNormal;
    int32_t endTime = 0;
    int32_t startTime = 0;
};

// `dvModel::effectFlags` bits.
inline constexpr uint32_t effect_y_axis = 0x1;
inline constexpr uint32_t effect_reversed = 0x2;
// `dvModel::nodeFlags`: the mesh's second texture coordinates run along y or z of the tree's box
// for the draw effects.
inline constexpr uint32_t node_effect_z_coordinates = 0x1000;
inline constexpr uint32_t node_effect_y_coordinates = 0x2000;
// The transporter effect's run, seconds.
inline constexpr float transporter_seconds = 3.5f;

class dvModel
{
public:
    // An empty node: no mesh, no children, no tags, empty name.
    dvModel();
    // A clone of the preloaded tree of the file's base name (load flag clear; an empty model when
    // there is none), or the file read now (load flag set: the preload thread only).
    dvModel(const char* fileName, const char* textureOverride, bool load);
    // A clone of source and its whole subtree.
    dvModel(const dvModel& source);
    dvModel& operator=(const dvModel&) = delete;
    virtual ~dvModel();

    // Reads a model from the stream into this node, which becomes the root; always 0.
    virtual int read(table_cursor& in, const char* fileName, const char* textureOverride);
    // Opens the file through the file layer and reads it; false when it cannot be opened.
    virtual bool load(const char* fileName, const char* textureOverride);
    // Draws the node and its subtree in the renderer's current world and view (model/
    // dv_model_draw.cpp). `effects` allows the draw-effect passes, `meshes` the ordinary mesh
    // draw; a `detail` factor above 0 drops nodes deeper than detail x 64 x their box diagonal;
    // `lit` and `defer` go to the mesh's lit draw. Children get the same arguments.
    virtual void draw(bool effects, bool meshes, float detail, bool lit, bool defer);
    virtual const dvMatrix& setNodeMatrix(const dvMatrix& matrix);
    virtual const dvMatrix& setWorldMatrix(const dvMatrix& matrix);
    virtual const dvMatrix& setLocalMatrix(const dvMatrix& matrix);
    virtual dvMatrix& getNodeMatrix(dvMatrix& out) const;
    virtual dvMatrix& getWorldMatrix(dvMatrix& out) const;
    virtual dvMatrix& getLocalMatrix(dvMatrix& out) const;

    // Makes this node, just constructed, a copy of source and its subtree sharing the meshes.
    void clone(const dvModel& source);

    // Appends the child as attached: not owned, it outlives this tree. A null child, or one past
    // the last slot, is not attached.
    void attachChild(dvModel* child);
    // Removes the child; the last child moves into its slot. A node that is not a child only
    // loses its parent.
    void detachChild(dvModel* child);
    dvModel* getChild(int i) const;
    int getChildCount() const { return childCount; }

    dvMesh* getMesh() const { return mesh; }
    // Null without a mesh.
    const char* getMeshName() const;
    // The n-th tag of the list (0 first), null past the end.
    ModelTag* getTag(int n) const;
    // Appends a copy of the tag.
    void addTag(const ModelTag& tag);

    // Lets go of the mesh of this node and of every descendant, attached ones included.
    void releaseMeshes();
    // Makes the material textures of the tree present again after a device reset.
    void restoreTextures();

    // Animations, placement and bounds (model/animation_loading.cpp, model/model_playback.cpp,
    // model/model_transforms.cpp, model/model_bounds.cpp).
    // Reads the animation list beside the model file and the key frames into the tree's meshes.
    void loadAnimations(const char* modelFile);
    // Only sets the frame total and the animation count from the list: the meshes, shared from
    // the mesh cache, already hold the frames.
    void countAnimations(const char* modelFile);
    // Sizes the animation storage of every mesh of the subtree.
    void allocateAnimations(int trackCount, int frameCount);
    // Reads one animation's frames for this node's mesh, then for each child's, depth first.
    void readAnimationFrames(table_cursor& in, int frameCount);
    // Requests a track (-1 stops) over the subtree; a different track blends into it.
    void setAnimation(int track, uint32_t loopMode);
    // The first track of the mesh named so in any case; -1 when none.
    int findAnimation(const char* animationName) const;
    // Null without such a track.
    const char* getAnimationName(int track) const;
    // Jumps to a frame of the current track, counted from its first frame.
    void setFrame(int frame);
    int getFrame(bool relative) const;
    // The track's number of frames; 0 for no such track.
    int getAnimationLength(int track) const;
    float getAnimationProgress() const;
    // Moves this node's animation on by dt seconds (part of updateTransforms).
    void advanceAnimation(float dt);
    void setRotation(const dvVector& degrees);
    void setPosition(const dvVector& at);
    dvVector getPosition() const;
    // Advances the animation of the subtree and rebuilds every world matrix, relative to the
    // model. Uses no renderer state, so the preload thread may call it.
    void updateTransforms(float dt);
    // The node's mesh box carried into the model's space by the world matrix.
    void computeBoxCorners();
    void getBounds(dvVector& min, dvVector& max) const;
    // The mesh's box; the outputs are left as they are without a mesh.
    void getMeshBounds(dvVector& min, dvVector& max) const;
    // The boxes of the subtree after reading; the running box is shared by the whole walk.
    void computeBounds(dvVector& runMin, dvVector& runMax);
    // The last node met depth first whose mesh is named so in any case; null when none.
    dvModel* findNode(const char* meshName);

    // Every material of the mesh is drawn at this alpha while it is below 1; the whole tree
    // below too when asked.
    void setOpacity(float alpha, bool wholeTree);
    // The opacity and texture override the node's queued mesh draw carries.
    QueuedLook queuedLook() const;
    // Copies the matrix into the draw matrix of this node and of every node below that has tags.
    void spreadDrawMatrix(const dvMatrix& matrix);
    // Lets the node's effects record where it is (view 0) or draw at once (other views).
    void drawEffectList();
    // Queues the pictures and effects of the node's tags (model/tag_pictures.cpp).
    void drawTags();
    // Queues the picture of an ANIMATE or SINGLEFRAME tag, or places its effect; M is the
    // renderer's world x view. The picture's source is found at the first draw.
    void drawTagPicture(ModelTag& tag, const dvMatrix& M);
    // Lets a CONTRAIL tag's trail record the node's world matrix (in view 1 it draws at once).
    void queueTagEffect(ModelTag& tag, const dvMatrix& M);

    // Draw effects (model/draw_effects.cpp): mode 0 none, 1 hyperspace jump, 2 cloak, 3 uncloak,
    // 4 beam down, 5 beam up, 6 decay, on the node and its whole subtree. `direction` reverses
    // the ramp (the jump's direction), `yAxis` lays the jump's coordinates along y; the texture
    // name is kept and not used, the last argument is not used.
    void setEffect(int mode, float strength, int count, const char* texture, bool direction, bool yAxis,
                   const void* program);
    void setEffectDuration(float seconds);
    // Seconds since the effect's clock started over its duration, not clamped; 0 while held
    // until the next draw.
    virtual float effectProgress() const;
    // On: the transporter clock starts at its full 3.5 s; off: it stops at 0.
    void setTransporterEffect(bool on);
    void setEffectActive(bool on);
    // The root of the node's tree.
    const dvModel& treeRoot() const;
    // The root's ramp texture (made at the first call); a node below gives its root's.
    int alphaRamp();
    // Switches the shimmer on or off over the node and all its descendants. Off is at once done,
    // here without a call, while no node anywhere is on, as is usual: the frame switches every
    // object in space off.
    void setElectricityTree(bool on)
    {
        if (on || electrifiedNodes_ != 0)
            electrifyTree(on);
    }
    // The live nodes that setElectricityTree left on.
    static int electrifiedNodeCount() { return electrifiedNodes_; }
    // The electricity pass of the node (model/electricity.cpp), with the renderer's view at the
    // identity and its world at the node's world x view: moves the bolts whose time is up,
    // throws the sparks that are due and, in view 0, draws the bolts and the glow.
    void drawElectricity();
    // A random point on the mesh's surface, with its face's unit normal when asked.
    dvVector randomSurfacePoint(dvVector* normal) const;

    // Break-apart of a wreck (model/break_apart.cpp): the clock is 0 while the tree is whole
    // and counts from 1 once it breaks; each piece below the root waits until its parent's clock
    // passes its delay, then flies from the parent's centre, spins, falls by the gravity, bounces
    // at height 0 and fades. `advanceBreakApart` does not stop at the end time, the caller
    // compares. `setScatter` scales the pieces' speed over the subtree.
    void setScatter(float factor);
    void setDebrisGravity(float gravity);
    void breakApart();
    void advanceBreakApart(int dt);
    // Returns every node to whole and takes the attached effect out of the effects manager.
    void resetState();
    // The contrail of a craft entering a planet's atmosphere, on the cockpit node; started only
    // on the GPU renderer and once. Stopping leaves the trail to run out by itself.
    void startContrail();
    void stopContrail();
    // The first node, depth first (a node's own tags before its children), with a cockpit tag;
    // null when none has one.
    dvModel* findCockpit();

    // Effects drawn on the node, each once; the effects manager owns them.
    void addEffect(dvFastEffect* effect);
    // Gives the node an anchor for emitters to follow, when it has none, and hands it to the
    // children it owns.
    void useAnchor();
    // A new effect that follows this node: in its list and driven by the effects manager.
    void runEffect(dvFastEffect* effect);
    bool hasEffect(const dvFastEffect* effect) const;
    // The instance's one slot for an attached effect (a wreck's explosion); the effects manager
    // owns it.
    dvFastEffect* attachedEffect() const { return attached_effect_; }
    void setAttachedEffect(dvFastEffect* effect) { attached_effect_ = effect; }
    int effectPercent() const { return effectCount; }
    const std::string& effectTexture() const { return effect_texture_; }

    bool skinned = false;
    int32_t phenomenonKind = 0;
    int32_t tagCount = 0;
    ModelTag* tags = nullptr;  // owned, in file order
    int32_t hidden = 0;        // an IG tag: the mesh is not drawn
    std::string name;          // the model's upper-case base name, on every node of the tree

    int32_t debrisClock = 0;
    int32_t debrisCountBase = 0;
    int32_t debrisDelay = 0;
    int32_t debrisBase = 0;
    int32_t debrisEnd = 0;
    dvVector debrisOffset;
    dvVector debrisVelocity;
    dvVector debrisSpinAxis;
    float debrisSpinRate = 0.0f;
    float debrisGravity = 0.0f;
    float debrisSpeed = 1.0f;

    uint32_t nodeFlags = 0;
    dvMatrix worldMatrix;  // relative to the model, rebuilt every frame
    dvMatrix localMatrix;  // the run-time placement relative to the parent
    dvVector rotation;     // degrees about x, y, z
    dvVector position;
    dvMatrix nodeMatrix;  // relative to the parent, as read from the file
    dvVector boundsMin;
    dvVector boundsMax;
    dvVector localBoundsMin;
    dvVector localBoundsMax;
    float boundsDiagonal = 0.0f;
    dvVector boxCorners[8];
    dvVector topCentre;
    dvVector boxCentre;

    std::vector<dvFastEffect*> effectList;
    dvFastContrail* trailEffect = nullptr;
    dvFastContrail* contrailEffect = nullptr;
    // The smoke of a damaged object, on its root; the object's update makes and ends it.
    dvFastContrail* damageSmoke = nullptr;

    dvMesh* mesh = nullptr;  // one reference held
    dvModel* parent = nullptr;
    uint16_t childCount = 0;
    dvModel* children[max_model_children] = {};
    int32_t childAttached[max_model_children] = {};  // 1: attached at run time, not owned

    int32_t keyFrame = 0;
    int32_t nextKeyFrame = 0;
    float frameFraction = 0.0f;
    int32_t animationCounter = 0;
    int32_t currentAnimation = -1;
    int32_t totalFrames = 0;
    int32_t animationCount = 0;
    int32_t blending = 0;
    int32_t blendStarted = 0;
    float blendFactor = 0.6f;
    float blendTime = 0.0f;
    int32_t nextAnimation = -1;

    int32_t textureOverride = -1;
    float opacity = 1.0f;

    int32_t effectMode = 0;
    uint32_t effectFlags = 0;
    int32_t effectPhase = 0;
    float effectStrength = 0.0f;
    int32_t effectCount = 0;
    uint32_t effectStart = 0;
    bool effectHold = false;
    bool electricity = false;  // switched by setElectricityTree, which counts the nodes it left on
    bool effectActive = false;
    bool debrisTrailChecked = false;
    float effectDuration = 5.0f;
    int32_t alphaRampTexture = -1;
    float transporterTime = 0.0f;
    uint32_t transporterLastTime = 0;
    bool transporterOn = false;

    std::vector<int32_t> sparkTimes;
    int32_t electricityState = -1;
    int32_t boltCount = 0;
    float boltWidth = 0.0f;
    std::vector<ElectricBolt> bolts;

    SpacePhenomenon* phenomenon = nullptr;  // owned
    ModelAnchor* anchor = nullptr;  // shared by a root and the nodes below it
    dvMatrix drawMatrix;  // the renderer's world matrix at the node's last draw

private:
    // The live nodes whose electricity setElectricityTree left on, and whether this is one.
    static int electrifiedNodes_;
    bool electrifiedCounted_ = false;

    // Switches this node's electricity, keeping the count; the same over its subtree.
    void electrify(bool on);
    void electrifyTree(bool on);

    void drawVisible(bool effects, bool meshes, float t, bool lit, bool defer);
    void drawCulled(bool inView);
    // The root's effect clock: starts, advances and ends the fade and fills the ramp.
    void runEffectTiming(uint32_t now);
    void advanceFade(uint32_t now, float t, float d);
    void endFade();
    // The pass of the node's effect mode, t seconds into the effect.
    void drawEffectPass(float t, bool lit);
    // The jump's pass over the node's mesh, by the ramp level the timing wrote last.
    void drawHyperjump(bool lit);
    // Electricity (model/electricity.cpp): the bolts' first set-up, their moves and sparks, and
    // the two passes.
    void setUpBolts(uint32_t now);
    void advanceBolts(uint32_t now);
    ElectricBolt newBolt() const;
    void drawBolts(uint32_t now);
    void drawElectricGlow();
    float transporterLevel();
    // The draw effects' ramp coordinates in the shared mesh, once per node and axis.
    void setEffectCoordinates();
    // A piece's start: delay, spin, offset from its parent and velocity.
    void startPiece();
    void startPieceTrail();
    // The piece's motion since its start carried into the node's matrix; fades the node.
    void applyBreakApart(dvMatrix& local);
    // The node's texture override on the shared mesh for the node's draw only.
    void overrideMaterials();
    void restoreMaterials();
    void cloneTags(const dvModel& source);
    void cloneChildren(const dvModel& source);
    void resetDrawEffects();
    void boundsFromHiddenTags();
    void destroyEffects();
    // Unregisters and deletes the trail and contrail effects.
    void dropTrails();
    void destroyChildren();
    void freeTags();

    dvFastEffect* attached_effect_ = nullptr;
    std::string effect_texture_;
};

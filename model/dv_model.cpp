/*
 * Builds, copies and tears down the nodes of a model tree and keeps their links to children, tags
 * and matrices. A node is filled either by load or by clone from a registered tree, and clone
 * recurses because each child is made with the copy constructor, which calls clone again. Meshes
 * are shared by reference count: clone takes a reference, and the destructor or releaseMeshes
 * gives it back. The childAttached flags settle ownership, so teardown deletes the children a tree
 * made and merely unlinks those hung on it at run time.
 */
#include "model/dv_model.h"

#include <new>
#include <strings.h>

#include "core/diagnostics.h"
#include "effects/effects_manager.h"
#include "effects/fast_effects.h"
#include "effects/shader_particles.h"
#include "model/mesh.h"
#include "model/model_anchor.h"
#include "model/model_registry.h"
#include "model/model_tag.h"
#include "model/space_phenomena.h"
#include "render/engine_log.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"
#include "render/loader_threads.h"
#include "render/texture_entry.h"

namespace {

constexpr const char* model_source = ".\\dvModel";

// Pins every texture of the material and makes it present again.
void model_restore_material(GfxD3D& device, const MeshMaterial& material)
{
    for (const int32_t texture : material.texture) {
        // A slot of -1 holds no texture, so it is passed over before the renderer is asked for an
        // entry.
        if (texture == -1)
            continue;
        if (TextureEntry* const entry = device.textureEntry(texture)) {
            entry->pinned = true;
            device.ensureLoaded(entry);
        }
    }
}

}  // namespace

dvModel::dvModel()
{
    resetState();
}

// With loadNow clear the node is cloned and textureOverride is ignored, since the override comes
// from the registered tree. With it set, load runs as dvModel's own version even for a derived
// class, because virtual calls made during construction do not reach overrides.
dvModel::dvModel(const char* fileName, const char* textureOverride, bool loadNow) : dvModel()
{
    if (!loadNow) {
        if (renderer != nullptr)
            renderer->waitForModel(fileName);
        // A name the preload never read leaves the empty model.
        if (const dvModel* const registered = find_registered_model(fileName))
            clone(*registered);
        else if (model_file_missing(fileName))
            debug_log_name_once("Model file not found: ", model_folder.c_str(), fileName);
        return;
    }
    load(fileName, textureOverride);
    if (hidden)
        boundsFromHiddenTags();
    resetState();
    resetDrawEffects();
}

dvModel::dvModel(const dvModel& source) : dvModel()
{
    clone(source);
}

// The node's effects and anchor go first, while its mesh, children and tags still exist. Switching
// the electricity off here keeps the static count of electrified nodes from including a dead one.
dvModel::~dvModel()
{
    electrify(false);
    delete phenomenon;
    phenomenon = nullptr;
    // Emitters that follow the tree keep their last place once the root has gone.
    if (anchor != nullptr && anchor->model == this)
        anchor->detach();
    anchor = nullptr;
    destroyEffects();
    nodeFlags = 0;
    parent = nullptr;
    // Only the owned subtree lets go of its meshes (each owned child in its own destructor): an
    // attached child belongs to someone else and keeps its mesh.
    if (mesh != nullptr)
        mesh->release();
    mesh = nullptr;
    destroyChildren();
    currentAnimation = -1;
    nextAnimation = -1;
    keyFrame = 0;
    nextKeyFrame = 0;
    animationCounter = 0;
    totalFrames = 0;
    animationCount = 0;
    freeTags();
}

// Overwrites mesh, phenomenon, tag and child pointers without freeing them, so the node must not
// own anything yet. Run-time state such as the playing track, blend, opacity and effects starts
// afresh; what describes the model is copied.
void dvModel::clone(const dvModel& source)
{
    phenomenon = nullptr;
    trailEffect = nullptr;
    contrailEffect = nullptr;
    electrify(false);
    effectActive = false;
    transporterOn = false;
    debrisSpeed = 1.0f;
    nodeFlags = 0;

    nodeMatrix = source.nodeMatrix;
    worldMatrix = source.worldMatrix;
    boundsMin = source.boundsMin;
    boundsMax = source.boundsMax;

    // The added reference pairs with the release in the destructor; without it, deleting one clone
    // would take the mesh from the others.
    mesh = source.mesh;
    if (mesh != nullptr)
        mesh->addRef();

    // The frame totals describe the shared mesh and are copied, while the playback position below
    // restarts with no track (-1).
    animationCounter = source.animationCounter;
    totalFrames = source.totalFrames;
    animationCount = source.animationCount;
    keyFrame = 0;
    nextKeyFrame = 0;
    frameFraction = 0.0f;
    currentAnimation = -1;
    blending = 0;
    blendStarted = 0;
    blendFactor = 0.6f;
    blendTime = 0.0f;
    nextAnimation = -1;
    opacity = 1.0f;

    parent = nullptr;
    cloneTags(source);
    textureOverride = source.textureOverride;
    cloneChildren(source);
    resetState();

    hidden = source.hidden;
    boxCentre = source.boxCentre;
    boundsDiagonal = source.boundsDiagonal;
    resetDrawEffects();
    anchor = nullptr;
    name = source.name;
    // The transporter pass is drawn for skinned trees only: a clone that dropped the flag
    // would never show it.
    skinned = source.skinned;
    phenomenonKind = source.phenomenonKind;
    electricityState = -1;
    if (renderer == nullptr || !renderer->isDirect3D())
        return;
    // Every node of a jump gate's tree carries the gate's glow.
    if (strcasecmp(name.c_str(), "jump") == 0)
        runEffect(new (std::nothrow) dvFastJumpGateFX(this));
    // Each clone makes its own phenomenon from the kind, because the destructor deletes it and a
    // shared one would be deleted twice.
    if (phenomenonKind != 0) {
        phenomenon = new (std::nothrow) SpacePhenomenon(phenomenonKind);
        if (phenomenon == nullptr)
            alloc_failed(model_source, __LINE__);
    }
}

void dvModel::cloneTags(const dvModel& source)
{
    tags = nullptr;
    // The count must start at 0, as addTag raises it by one for each copy.
    tagCount = 0;
    for (const ModelTag* tag = source.tags; tag != nullptr; tag = tag->next)
        addTag(*tag);
}

void dvModel::cloneChildren(const dvModel& source)
{
    childCount = source.childCount;
    for (dvModel*& slot : children)
        slot = nullptr;
    for (int i = 0; i < childCount; ++i) {
        // The copy constructor clones the child's whole subtree, so this one loop copies every
        // depth.
        dvModel* const child = new (std::nothrow) dvModel(*source.children[i]);
        if (child == nullptr)
            alloc_failed(model_source, __LINE__);
        children[i] = child;
        // The copy is this tree's own, whoever owned the original: otherwise nobody frees it.
        childAttached[i] = 0;
        child->parent = this;
    }
}

void dvModel::resetDrawEffects()
{
    effectMode = 0;
    effectPhase = 0;
    effectStrength = 0.0f;
    effectCount = 0;
    effectDuration = 5.0f;
    // Forgets the ramp handle without releasing it; destroyEffects is where a ramp is given back.
    alphaRampTexture = -1;
}

void dvModel::boundsFromHiddenTags()
{
    boundsMin = worldMatrix.transform(localBoundsMin);
    boundsMax = worldMatrix.transform(localBoundsMax);
    // The diagonal is the distance between the two corners just moved: (0,0,0) and (2,3,6) give 7.
    boundsDiagonal = (boundsMax - boundsMin).length();
}

void dvModel::destroyEffects()
{
    dropTrails();
    // No effect outlives its node: a regenerating one (a jump gate's glow) would never end. Each is
    // retired from the effects manager, which deletes it, and must not reach back meanwhile.
    for (dvFastEffect* const effect : effectList) {
        effect->model = nullptr;
        effects_manager.retireEffect(effect);
    }
    effectList.clear();
    if (alphaRampTexture >= 0 && renderer != nullptr)
        renderer->releaseTexture(alphaRampTexture);
    alphaRampTexture = -1;
}

void dvModel::destroyChildren()
{
    for (int i = 0; i < childCount; ++i) {
        dvModel* const child = children[i];
        if (child != nullptr && childAttached[i] == 0) {
            // Cleared before the delete so that the child's destructor does not look into the
            // anchor, which the root may already have detached.
            child->anchor = nullptr;
            delete child;
        } else if (child != nullptr) {
            // An attached child lives on, so its link to the dying parent has to go.
            child->parent = nullptr;
        }
        children[i] = nullptr;
        childAttached[i] = 0;
    }
    childCount = 0;
}

void dvModel::freeTags()
{
    while (tags != nullptr) {
        // The next link is read before the delete, after which the tag's memory is gone.
        ModelTag* const next = tags->next;
        tags->release();
        delete tags;
        tags = next;
    }
    tagCount = 0;
}

void dvModel::attachChild(dvModel* child)
{
    if (child == nullptr)
        return;
    if (childCount >= max_model_children) {
        engine_log.writeText("Too many children attached to model ", name.c_str());
        return;
    }
    children[childCount] = child;
    // The 1 marks the child as not owned, which makes destroyChildren leave it alive.
    childAttached[childCount] = 1;
    child->parent = this;
    ++childCount;
}

void dvModel::detachChild(dvModel* child)
{
    for (int i = 0; i < childCount; ++i) {
        if (children[i] != child)
            continue;
        const int last = childCount - 1;
        if (childCount > 1) {
            // Filling the gap with the last child keeps the slots below childCount contiguous but
            // changes the order: removing A from A, B, C leaves C, B. The ownership flag has to
            // move along with its pointer, and an index held by a caller may now name another
            // child.
            children[i] = children[last];
            childAttached[i] = childAttached[last];
            children[last] = nullptr;
        }
        --childCount;
        children[childCount] = nullptr;
        childAttached[childCount] = 0;
        return;
    }
    if (child != nullptr)
        child->parent = nullptr;
}

dvModel* dvModel::getChild(int i) const
{
    return i >= 0 && i < childCount ? children[i] : nullptr;
}

const char* dvModel::getMeshName() const
{
    // The text belongs to the shared mesh, so the pointer must not be kept past the mesh's life.
    return mesh != nullptr ? mesh->name.c_str() : nullptr;
}

ModelTag* dvModel::getTag(int n) const
{
    ModelTag* tag = tags;
    for (; tag != nullptr && n > 0; --n)
        tag = tag->next;
    // A negative n skips the loop and fails this test, giving null; an n past the end runs out of
    // tags and gives null as well.
    return n == 0 ? tag : nullptr;
}

void dvModel::addTag(const ModelTag& tag)
{
    ModelTag* const copy = new (std::nothrow) ModelTag(tag);
    if (copy == nullptr)
        alloc_failed(model_source, __LINE__);
    // Walking the links rather than the tags lets an empty list and a filled one be handled alike.
    // Appending at the end keeps file order, so getTag(n) finds the same tag in a clone as in its
    // source.
    ModelTag** link = &tags;
    while (*link != nullptr)
        link = &(*link)->next;
    *link = copy;
    ++tagCount;
}

void dvModel::releaseMeshes()
{
    if (mesh != nullptr)
        mesh->release();
    // Cleared so that the destructor does not release the same reference a second time.
    mesh = nullptr;
    for (int i = 0; i < childCount; ++i) {
        if (children[i] != nullptr)
            children[i]->releaseMeshes();
    }
}

// The setters return a reference to the node's own matrix, which changes with the next set; the
// getters below copy into the caller's matrix instead.
const dvMatrix& dvModel::setNodeMatrix(const dvMatrix& matrix)
{
    nodeMatrix = matrix;
    return nodeMatrix;
}

const dvMatrix& dvModel::setWorldMatrix(const dvMatrix& matrix)
{
    worldMatrix = matrix;
    return worldMatrix;
}

const dvMatrix& dvModel::setLocalMatrix(const dvMatrix& matrix)
{
    localMatrix = matrix;
    return localMatrix;
}

dvMatrix& dvModel::getNodeMatrix(dvMatrix& out) const
{
    out = nodeMatrix;
    return out;
}

dvMatrix& dvModel::getWorldMatrix(dvMatrix& out) const
{
    out = worldMatrix;
    return out;
}

dvMatrix& dvModel::getLocalMatrix(dvMatrix& out) const
{
    out = localMatrix;
    return out;
}

void dvModel::restoreTextures()
{
    if (renderer == nullptr || !renderer->isDirect3D())
        return;
    if (mesh != nullptr) {
        // The cast holds only because isDirect3D was checked above.
        for (const MeshMaterial& material : mesh->materials)
            model_restore_material(static_cast<GfxD3D&>(*renderer), material);
    }
    for (int i = 0; i < childCount; ++i)
        children[i]->restoreTextures();
}

/*
 * Grows a random tree of ribbon nodes and turns it into vertices for drawing. Each update lowers
 * the opacity and moves the texture; buildBolt, reached through submitSprites, then grows or
 * jitters the tree and writes the vertices that drawDirect draws. The tree, the opacity and the
 * scroll are the state these steps share, so drawDirect does nothing until vertices have been
 * written. Settings are read and written through one visitor that serves both directions.
 */
#include "effects/electric_bolt.h"

#include <algorithm>

#include "core/random_float.h"
#include "effects/particle_system_list.h"
#include "effects/particle_system_params.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"

namespace {

namespace gpu = platform::gpu;

// A new node starts a side branch (or a branch goes on) with this chance in 256.
constexpr float bolt_branch_chance = 200.0f;

// One list of keys serves loading and saving: the access object decides whether a field is read or
// written. The end point has no key, so it is neither loaded nor saved.
template <class Section, class Params, class Access>
void bolt_params_visit(Section* section, Params& params, Access access)
{
    access.number(section, "StartAlpha", params.startAlpha);
    access.integer(section, "MaxTreeDepth", params.maxTreeDepth);
    access.number(section, "Thickness", params.thickness);
    access.number(section, "Tiling", params.tiling);
    access.number(section, "ScrollSpeed", params.scrollSpeed);
    access.number(section, "AlphaSpeed", params.alphaSpeed);
    access.integer(section, "MainSubDivs", params.mainSubDivs);
    access.flag(section, "Animate", params.animate);
    access.number(section, "AnimStrength", params.animStrength);
    access.number(section, "Spread", params.spread);
    access.flag(section, "AnimateStart", params.animateStart);
    access.flag(section, "AnimateEnd", params.animateEnd);
}

bool bolt_branches()
{
    return random_float(256.0f) < bolt_branch_chance;
}

}  // namespace

void ElectricityParams::setDefaults()
{
    // loadParams resets the settings through here, and no key could bring the end point back, so
    // it is carried over the reset.
    const dvVector kept = endPoint;
    *this = ElectricityParams();
    endPoint = kept;
}

dvElectricity::dvElectricity(
    const dvVector& emitterOffset, const ElectricityParams* given, int blend, const char* texture_, int effectType)
    : dvRibbonSystem(emitterOffset, blend, texture_, effectType)
{
    if (given != nullptr)
        params = *given;
    dvElectricity::init();
}

int dvElectricity::init()
{
    dvRibbonSystem::init();
    aliveCount = 1;
    scroll = 0.0f;
    return 0;
}

bool dvElectricity::update()
{
    // With the defaults 255 falls to 105 at the first update and to -45 at the second, which ends
    // the bolt.
    params.startAlpha -= params.alphaSpeed;
    scroll += params.scrollSpeed;
    if (params.startAlpha <= 0.0f)
        aliveCount = 0;
    return aliveCount > 0;
}

void dvElectricity::growBranch(int from, int32_t depth)
{
    // A node is added before the chance is tried, so a depth of 1 or more gives at least one node
    // if there is room. The negative index of a failed add must not reach the next turn, where it
    // would index the nodes.
    for (int node = from; depth >= 1; --depth) {
        node = bolt.add(bolt.nodes[static_cast<size_t>(node)].position + random_direction(1.0f) * params.spread, node);
        if (node < 0 || !bolt_branches())
            return;
    }
}

void dvElectricity::growTree()
{
    // A negative count would divide by zero below; a long line still stops at the tree's cap.
    const int32_t inner = std::clamp(params.mainSubDivs, 0, RibbonTree::max_nodes - 2);
    // Eight inner nodes give steps of one ninth of the way; the ninth step is left for the end
    // point.
    const dvVector step = (params.endPoint - offset) * (1.0f / static_cast<float>(inner + 1));
    int last = bolt.add(offset, -1);
    // Side branches use up the same nodes, so room is checked before each main node; this keeps
    // last a valid index for the code after the loop.
    for (int32_t i = 1; i <= inner && !bolt.full(); ++i) {
        const dvVector on = offset + step * static_cast<float>(i);
        // The random step starts from the straight line, not from the previous node, so the main
        // line cannot wander off as a side branch can.
        last = bolt.add(on + random_direction(1.0f) * params.spread, last);
        if (bolt_branches())
            growBranch(last, params.maxTreeDepth);
    }
    // When the branches filled the tree the last main node is moved to the end instead.
    if (bolt.add(params.endPoint, last) < 0) {
        RibbonNode& end = bolt.nodes[static_cast<size_t>(last)];
        // Both positions are set, or the next jitter would pull the node back to its old place.
        end.position = end.restPosition = params.endPoint;
    }
}

void dvElectricity::jitter()
{
    // Starting from the rest position keeps the trembling from adding up over many updates.
    for (RibbonNode& node : bolt.nodes)
        node.position = node.restPosition + random_direction(1.0f) * params.animStrength;
}

void dvElectricity::buildBolt()
{
    if (particle_device() == nullptr)
        return;
    if (bolt.empty())
        growTree();
    else if (params.animate)
        jitter();
    // Scroll shifts both ends of the texture alike, so the number of repeats stays at tiling.
    bolt.write(RibbonLook{params.thickness, particle_alpha_bits(params.startAlpha) | 0x00ffffffu, scroll,
        params.tiling + scroll});
}

void dvElectricity::drawDirect()
{
    if (particle_device() == nullptr || bolt.vertexCount == 0)
        return;
    renderer->setTexture(texture, 0);
    push_particle_states();
    set_particle_blend(blendMode);
    drawRibbons();
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg1);
    pop_particle_states();
}

int dvElectricity::loadParams(const char* model, const char* mod)
{
    params.setDefaults();
    return particle_params_load(
        *this, model, mod, [this](const sfxMod* section) { bolt_params_visit(section, params, SfxParamReader()); });
}

int dvElectricity::saveParams(const char* model, const char* mod)
{
    return particle_params_save(
        *this, model, mod, [this](sfxMod* section) { bolt_params_visit(section, params, SfxParamWriter()); });
}

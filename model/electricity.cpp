/*
 * Covers a model node in electricity: bolts between random points of its mesh, sparks on its
 * surface and a flickering glow over the whole mesh. Each call of drawElectricity moves the bolts
 * and sparks on by the model effect clock, then draws them in the main view only. Points are kept
 * in the mesh's own space, so the renderer's world matrix must already be the node's when drawing
 * starts. Bolts and spark times are parallel lists, filled together on the first call.
 */
#include "model/electricity.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <numbers>
#include <strings.h>

#include "core/diagnostics.h"
#include "core/random.h"
#include "effects/effects_manager.h"
#include "effects/model_effects.h"
#include "model/draw_effects.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "platform/gpu/device_types.h"
#include "platform/gpu/effect.h"
#include "render/gfx_d3d.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"

namespace gpu = platform::gpu;

namespace {

constexpr int min_electric_bolts = 8;

float electric_fraction()
{
    return static_cast<float>(game_rand()) / 32767.0f;
}

// The spark and start delays: rand() x span / 32767 in integers.
int32_t electric_delay(int32_t span)
{
    // Multiplied before dividing, since dividing first would lose nearly every draw to 0: 16384 x
    // 3000 / 32767 gives 1500. The product must fit 32 bits, which holds for spans up to about
    // 65000.
    return game_rand() * span / 32767;
}

dvVector electric_position(const RenderVertex& vertex)
{
    return dvVector(vertex.position[0], vertex.position[1], vertex.position[2]);
}

// Swaps rows and columns for the shader constants: m[0][3] lands in out[12].
void electric_transposed(const dvMatrix& m, float out[16])
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            out[column * 4 + row] = m.m[row][column];
    }
}

// The renderer's world x view and projection of the moment.
struct ElectricMatrices {
    dvMatrix worldView;
    dvMatrix projection;
};

ElectricMatrices electric_matrices()
{
    dvMatrix world;
    dvMatrix view;
    ElectricMatrices out;
    renderer->getWorldMatrix(world);
    renderer->getViewMatrix(view);
    renderer->getProjectionMatrix(out.projection);
    out.worldView = view * world;
    return out;
}

bool electric_turret(const char* meshName)
{
    // Only the first six letters count, in either case: "Turret02" matches, "my_turret" does not.
    return meshName != nullptr && strncasecmp(meshName, "turret", 6) == 0;
}

}  // namespace

// Picks a face by its index, not its area, then a point within it from two random weights along
// its edges.
dvVector dvModel::randomSurfacePoint(dvVector* normal) const
{
    const std::vector<uint16_t>& corners = mesh->indices;
    const int faces = static_cast<int>(corners.size() / 3);
    // The + 1 keeps the index below the face count: 100 faces give a divisor of 328, and 32767 /
    // 328 is 99. With no faces, or 32767 and more, face 0 is taken.
    const int f = faces < 1 || faces >= 32767 ? 0 : game_rand() / (32767 / faces + 1);
    const size_t first = static_cast<size_t>(f) * 3;
    const size_t vertices = mesh->renderVertices.size();
    // A mesh without faces, or whose corners name no vertex, gives its origin.
    if (first + 2 >= corners.size() || std::max({corners[first], corners[first + 1], corners[first + 2]}) >= vertices) {
        if (normal != nullptr)
            *normal = dvVector(0.0f, 0.0f, 1.0f);
        return dvVector(0.0f, 0.0f, 0.0f);
    }
    const dvVector p0 = electric_position(mesh->renderVertices[corners[first]]);
    const dvVector e1 = electric_position(mesh->renderVertices[corners[first + 1]]) - p0;
    const dvVector e2 = electric_position(mesh->renderVertices[corners[first + 2]]) - p0;
    float r = electric_fraction();
    float s = electric_fraction();
    // A sum above 1 falls in the far half of the parallelogram; mirroring brings it back into the
    // triangle, so 0.7 and 0.6 become 0.3 and 0.4.
    if (r + s > 1.0f) {
        r = 1.0f - r;
        s = 1.0f - s;
    }
    if (normal != nullptr) {
        *normal = e2.cross(e1);
        // A triangle without area has a zero cross product, which stays zero instead of being
        // divided by its length.
        if (normal->lengthSquared() > 0.0f)
            normal->normalize();
    }
    return p0 + e2 * r + e1 * s;
}

void dvModel::drawElectricity()
{
    if (mesh == nullptr || mesh->renderVertices.empty() || electric_turret(getMeshName()))
        return;
    const uint32_t now = model_effect_clock();
    // -1 means not set up yet; setUpBolts changes it to 1, so the bolts are made once until the
    // state is put back.
    if (electricityState == -1)
        setUpBolts(now);
    advanceBolts(now);
    // Bolts and sparks have already moved on by now, so their timing does not depend on which view
    // is drawn.
    if (renderer == nullptr || renderer->currentView != 0)
        return;
    drawBolts(now);
    drawElectricGlow();
}

// The times are left to the caller, as first bolts and moved bolts live by different rules.
ElectricBolt dvModel::newBolt() const
{
    ElectricBolt bolt;
    bolt.start = randomSurfacePoint(&bolt.startNormal);
    bolt.end = randomSurfacePoint(nullptr);
    return bolt;
}

void dvModel::setUpBolts(uint32_t now)
{
    electricityState = 1;
    dvVector low;
    dvVector high;
    getBounds(low, high);
    const float diagonal = (high - low).length();
    // A diagonal of 20000 gives 20 bolts, each 500 wide; below 8000 the count stays at 8, from
    // 50000 on at 50.
    boltCount = static_cast<int32_t>(std::clamp(diagonal * 0.001f, static_cast<float>(min_electric_bolts),
        static_cast<float>(max_electric_bolts)));
    boltWidth = diagonal * 0.025f;
    const auto start = static_cast<int32_t>(now);
    sparkTimes.clear();
    // One time per bolt, since advanceBolts reads both lists with the same index; the random
    // delays keep the sparks from firing together.
    for (int i = 0; i < boltCount; ++i)
        sparkTimes.push_back(start + electric_delay(3000));
    bolts.clear();
    for (int i = 0; i < boltCount; ++i) {
        ElectricBolt bolt = newBolt();
        // Set back at random so that the bolts begin at different stages of fading. One begun 1000
        // ms ago with 2000 ms to go starts at 2000 / 3000, about 0.67.
        bolt.startTime = start - electric_delay(2000);
        bolt.endTime = start + static_cast<int32_t>(std::clamp((bolt.end - bolt.start).length() * 0.1f, 500.0f, 4000.0f));
        bolts.push_back(bolt);
    }
}

void dvModel::advanceBolts(uint32_t now)
{
    const auto time = static_cast<int32_t>(now);
    for (size_t i = 0; i < bolts.size(); ++i) {
        if (time >= sparkTimes[i]) {
            // The + 3 puts the next spark after this moment even when the random delay is 0.
            sparkTimes[i] = time + electric_delay(3000) + 3;
            dvVector normal;
            const dvVector at = randomSurfacePoint(&normal);
            auto* const spark = new (std::nothrow) dvFastImpact(this, at, normal * -1.0f, true);
            if (spark == nullptr)
                alloc_failed(".\\dvModel", __LINE__);
            addEffect(spark);
            effects_manager.addEffect(spark);
        }
        ElectricBolt& bolt = bolts[i];
        if (time >= bolt.endTime) {
            bolt = newBolt();
            bolt.startTime = time;
            // A moved bolt lives at least 200 ms, less up to 100 ms.
            bolt.endTime = static_cast<int32_t>(static_cast<float>(time) +
                                                std::max(200.0f, (bolt.end - bolt.start).length() * 0.1f) -
                                                static_cast<float>(game_rand() * 100) / 32767.0f);
        }
    }
}

// Packs the bolts into one constant array and draws them with a single call, one quad each.
void dvModel::drawBolts(uint32_t now)
{
    const EffectsManager& use = effects_manager;
    ShaderProgram* const program = use.particleProgram;
    if (program == nullptr || program->effect() == nullptr || use.particleVertexBuffer < 0 || use.particleIndexBuffer < 0)
        return;
    gpu::Effect& effect = *program->effect();
    const auto time = static_cast<float>(static_cast<int32_t>(now));
    float motion[max_electric_bolts * 3 * 4];
    // Bounded by the size of motion, which the loop below would otherwise overrun.
    const int count = std::min(static_cast<int>(bolts.size()), max_electric_bolts);
    for (int i = 0; i < count; ++i) {
        const ElectricBolt& bolt = bolts[static_cast<size_t>(i)];
        const float span = static_cast<float>(bolt.endTime - bolt.startTime);
        // The share of life left, 1 at the start and 0 at the end: a bolt from 1000 to 1300 has
        // 200 / 300, about 0.67, at 1100. A zero span gives 0 and avoids the division.
        const float left = span != 0.0f ? (static_cast<float>(bolt.endTime) - time) / span : 0.0f;
        const dvVector* const points[3] = {&bolt.start, &bolt.startNormal, &bolt.end};
        const float w[3] = {left, 1.0f, 1.0f};
        for (int k = 0; k < 3; ++k) {
            float* const entry = motion + (i * 3 + k) * 4;
            entry[0] = points[k]->x;
            entry[1] = points[k]->y;
            entry[2] = points[k]->z;
            entry[3] = w[k];
        }
    }
    effect.set_vector_array("MotionPos", motion, count * 3);
    effect.set_float("contrailSize", boltWidth);
    const ElectricMatrices m = electric_matrices();
    float transposed[16];
    electric_transposed(m.projection, transposed);
    effect.set_matrix("proj_matrix", transposed);
    electric_transposed(m.worldView, transposed);
    effect.set_matrix("view_matrix", transposed);
    effect.set_matrix("world_view_matrix", transposed);
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    renderer->pushState(RS_ZWRITEENABLE, 0);
    // Additive: the texture colour is multiplied by itself and added to the picture, so black
    // texels leave it unchanged.
    renderer->pushState(RS_SRCBLEND, gpu::blend_src_color);
    renderer->pushState(RS_DESTBLEND, gpu::blend_one);
    program->setTechnique("Lightning");
    renderer->setTexture(use.lightningTexture, 0);
    program->apply(0);
    // Set after apply, so it needs commit_changes to reach the draw. A new angle between 0 and pi
    // each time makes the bolts flicker.
    effect.set_float("laserAngle", electric_fraction() * std::numbers::pi_v<float>);
    effect.commit_changes();
    // Four vertices and two triangles a bolt: 8 bolts draw 32 vertices and 16 triangles, so the
    // shared buffers need room for max_electric_bolts quads.
    renderer->drawIndexed(use.particleVertexBuffer, 0, 4 * count, use.particleIndexBuffer, 0, 2 * count, gpu::pt_trianglelist, 0);
    program->end();
    for (const int state : {RS_CULLMODE, RS_ALPHABLENDENABLE, RS_ZWRITEENABLE, RS_SRCBLEND, RS_DESTBLEND})
        renderer->popState(state);
}

void dvModel::drawElectricGlow()
{
    const EffectsManager& use = effects_manager;
    ShaderProgram* const program = ShaderMgr::instance()->lightingEffect;
    if (program == nullptr || program->effect() == nullptr)
        return;
    gpu::Effect& effect = *program->effect();
    program->setTechnique("Lightning");
    const ElectricMatrices m = electric_matrices();
    float transposed[16];
    electric_transposed(m.projection * m.worldView, transposed);
    effect.set_matrix("view_proj_matrix", transposed);
    electric_transposed(m.worldView, transposed);
    effect.set_matrix("view_matrix", transposed);
    // One random value drives both brightness and alpha threshold: 0.5 gives level 4 and a
    // reference of 127, so a brighter flash shows on fewer texels.
    const float r = electric_fraction();
    effect.set_float("lightingLevel", 8.0f * r);
    renderer->setTexture(use.decayTexture, 0);
    renderer->setTexture(use.lightFxTexture, 1);
    renderer->setTexture(use.lightFx2Texture, 2);
    renderer->pushState(RS_ZENABLE, 1);
    renderer->pushState(RS_ZWRITEENABLE, 0);
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->pushState(RS_DEPTHBIAS, 16);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    renderer->pushState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->pushState(RS_DESTBLEND, gpu::blend_one);
    gpu::Device* const device = renderer->isDirect3D() ? static_cast<GfxD3D*>(renderer)->device : nullptr;
    if (device != nullptr) {
        device->set_render_state(gpu::rs_alphatestenable, 1);
        device->set_render_state(gpu::rs_alphafunc, gpu::cmp_greater);
        device->set_render_state(gpu::rs_alpharef, std::min(255u, static_cast<uint32_t>(r * 255.0f)));
    }
    renderer->setSamplerState(1, gpu::samp_addressu, gpu::taddress_clamp);
    renderer->setSamplerState(1, gpu::samp_addressv, gpu::taddress_clamp);
    program->apply(0);
    mesh->drawTextured();
    program->end();
    // Alpha testing is set on the device and not through the renderer's state stack, so it is
    // switched off by hand; popState would not do it.
    if (device != nullptr)
        device->set_render_state(gpu::rs_alphatestenable, 0);
    for (const int state : {RS_ZENABLE, RS_ZWRITEENABLE, RS_CULLMODE, RS_DEPTHBIAS, RS_ALPHABLENDENABLE, RS_SRCBLEND,
             RS_DESTBLEND})
        renderer->popState(state);
}

/*
 * Draws the models of a region's objects, with solid and fading ones in separate passes.
 * draw_object_pass filters the list, makes each frame relative to the view origin and calls
 * draw_object, which sets the world matrix and leaves the model to draw_object_model; that one
 * applies the status rules and picks the plain or the decal drawing. draw_object_class carries the
 * status of the current object down to those rules and is restored after each object, as are the
 * pushed renderer states and the model's own matrix.
 */
#include "scene/object_drawing.h"

#include <cstdint>

#include "core/dv_math.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "draw/bitmap_cache.h"
#include "draw/camera_view.h"
#include "draw/frame_conversions.h"
#include "draw/g2d_frame.h"
#include "hud/cockpit_zoom.h"
#include "model/dv_model.h"
#include "model/redraw_passes.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_effects.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"
#include "render/shader_mgr.h"
#include "scene/object_debug_box.h"
#include "scene/region_scene.h"
#include "scene/scene_space.h"
#include "world/anomalies.h"
#include "world/command_state.h"
#include "world/group_members.h"
#include "world/object_groups.h"

namespace gpu = platform::gpu;

int draw_object_class = -128;

namespace {

constexpr uint32_t flag_always_lit = 0x10000;
constexpr uint8_t fx_untargetable = 0x20;
constexpr uint32_t motion_laser_bolt = 0x40000;
constexpr int32_t anomaly_state_inside = 3;
constexpr int keepalive_on_draw_ms = 15000;
constexpr int status_always_hidden = 32;
constexpr int status_vanished = 126;
constexpr int diag_disable_beam_rendering = 5;
constexpr int diag_disable_dynamic_rendering = 8;

bool object_is_live(const dynamic& object)
{
    return (object.flags & DYN_FLAG_LIVE) != 0;
}

// The person's DIE display device is switched on.
bool display_device_raised(const dynamic& person)
{
    return person.fp_byte_a != 0;
}

// Persons are always drawn; so are dormant sites, and dormant types while the scene draws a
// vanished object.
bool object_always_drawn(const dynamic& object)
{
    const objdef* const type = object.objdef;
    if (type == nullptr)
        return false;
    // A person must be live to pass here, while the dormant rules below do not ask for the live
    // flag.
    if (object_is_live(object) && objdef_is_person(*type))
        return true;
    return (type->dormant_ms != 0 && draw_object_class == status_vanished) || objdef_is_dormant_site(*type);
}

// The fading damage decal of a dormant wreck: an index outside the table is no decal.
int object_decal(const dynamic& object)
{
    if (!object_is_live(object) || object.dormant_ms == 0 || object.damage_skin < 0 ||
        object.damage_skin >= damage_texture_count)
        return -1;
    return object.damage_skin;
}

// 255 at the start of the dormant time, falling to 0 at its end.
uint32_t decal_factor(const dynamic& object)
{
    // The type's dormant time is multiplied by 60000, so it counts minutes while the object's
    // counts milliseconds. A type value of 5 makes 300000; an object with 150000 left gets 255 /
    // 2, rounded down to 127.
    const int64_t whole = object.objdef != nullptr ? static_cast<int64_t>(object.objdef->dormant_ms) * 60000 : 0;
    if (whole <= 0)
        return 0;
    const int64_t f = 255 * static_cast<int64_t>(object.dormant_ms) / whole;
    const uint32_t level = static_cast<uint32_t>(f < 0 ? 0 : f > 255 ? 255 : f);
    // Copies the level into all four bytes of the colour, so 127 becomes 0x7F7F7F7F; the alpha
    // byte is the one the decal's blend uses.
    return level * 0x01010101u;
}

void set_decal_stages(int decal)
{
    const Bitmap* const node = damage_texture_nodes[decal];
    // A decal whose picture is not loaded binds no texture to stage 1.
    renderer->setTexture(node != nullptr ? node->texture : -1, 1);
    renderer->setState(RS_CULLMODE, gpu::cull_ccw);
    renderer->setTextureStageState(1, gpu::tss_alphaop, gpu::top_selectarg1);
    renderer->setTextureStageState(1, gpu::tss_alphaarg1, gpu::ta_texture);
    renderer->setTextureStageState(1, gpu::tss_colorarg1, gpu::ta_texture);
    renderer->setTextureStageState(1, gpu::tss_colorarg2, gpu::ta_current);
    // Mixes the decal with the model's colour by the alpha of the texture factor: at 255 the decal
    // covers the model, at 0 only the model shows.
    renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_blendfactoralpha);
    renderer->setTextureStageState(1, gpu::tss_texcoordindex, 0);
    renderer->setTextureStageState(2, gpu::tss_colorop, gpu::top_disable);
    renderer->setTextureStageState(2, gpu::tss_alphaop, gpu::top_disable);
    renderer->setTextureStageState(0, gpu::tss_colorarg1, gpu::ta_texture);
    renderer->setTextureStageState(0, gpu::tss_colorarg2, gpu::ta_current);
    // The texture stage settings work only while no pixel shader is bound.
    renderer->setPixelShader(-1);
    renderer->setState(RS_ALPHABLENDENABLE, 1);
    renderer->setState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->setState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
    renderer->setState(RS_ZENABLE, 1);
    renderer->setState(RS_ZWRITEENABLE, 1);
    if (renderer->isDirect3D()) {
        gpu::Device* const device = static_cast<GfxD3D*>(renderer)->device;
        device->set_render_state(gpu::rs_zenable, 1);
        device->set_render_state(gpu::rs_zwriteenable, 1);
    }
}

// The wreck drawn once more with its damage picture fading over it.
void draw_with_decal(dynamic& object, dvModel& model, int decal, int in_scene, int draw_flag)
{
    ShaderMgr* const shaders = ShaderMgr::instance();
    // Draws what is already queued before the decal states are set, so that earlier models do not
    // pick up the decal.
    shaders->drawRenderQueue(false);
    set_decal_stages(decal);
    renderer->setTextureFactor(decal_factor(object));
    const bool site = object.objdef != nullptr && objdef_is_dormant_site(*object.objdef);
    const int32_t clock = model.debrisClock;
    const uint8_t pass_flag = redraw_pass_flags[redraw_pass_trails];
    // A dormant site is drawn with its debris clock at 0 and the trails pass switched off. The
    // model and the flag table outlive this draw, so both values are saved above and put back
    // below.
    if (site) {
        model.debrisClock = 0;
        redraw_pass_flags[redraw_pass_trails] = 0;
    }
    model.draw(in_scene != 0, draw_flag != 0, object_draw_detail(object), false, true);
    // Empties the queue again while the decal stages still hold, so that whatever this model
    // queued is drawn with them.
    shaders->drawRenderQueue(false);
    model.debrisClock = clock;
    redraw_pass_flags[redraw_pass_trails] = pass_flag;
}

void draw_plain(dynamic& object, dvModel& model, int in_scene, int draw_flag)
{
    const bool live = object_is_live(object);
    const int32_t clock = model.debrisClock;
    if (live && object.objdef != nullptr && objdef_is_dormant_site(*object.objdef))
        model.debrisClock = 0;
    model.draw(in_scene != 0, draw_flag != 0, object_draw_detail(object), true, true);
    // For a live object this also drops any change the draw made to the clock; for other objects
    // such a change stays.
    if (live)
        model.debrisClock = clock;
}

// The model at the world matrix; lit may be turned by the object's kind.
void draw_object_model(dynamic& object, dvModel& model, const dvMatrix& world, int& lit, int draw_flag,
                       int in_scene)
{
    const bool always = object_always_drawn(object);
    // Unless the object is always drawn, a status above 32 hides it and a status from 1 to 32
    // draws it with draw_flag 0. This return comes before the first push, so nothing has to be
    // undone.
    if (object.status > status_always_hidden && !always)
        return;
    if (object.status > 0 && !always)
        draw_flag = 0;
    if ((object.flags & DYN_FLAG_LIGHT) != 0 && !object_is_live(object))
        lit = 0;
    // Comes after the light test so that it wins when an object carries both flags.
    if ((object.flags & flag_always_lit) != 0)
        lit = 1;
    renderer->pushState(RS_LIGHTING, lit);
    renderer->pushState(RS_ALPHABLENDENABLE, 0);
    if (object.model_group != nullptr && object.model_group->model != nullptr) {
        dvMatrix root;
        // The model is drawn with its group's world matrix when there is one; the caller's matrix
        // is put back after the draw.
        model.setWorldMatrix(object.model_group->model->getWorldMatrix(root));
    }
    renderer->pushState(RS_CULLMODE, gpu::cull_cw);
    const int decal = object_decal(object);
    if (decal >= 0)
        draw_with_decal(object, model, decal, in_scene, draw_flag);
    else
        draw_plain(object, model, in_scene, draw_flag);
    current_material = nullptr;
    // The texture bindings and stage 1 are not covered by the pushes and pops, so they are cleared
    // by hand; otherwise the decal could show on the next model.
    if (decal >= 0) {
        for (int stage = 0; stage < 8; ++stage)
            renderer->setTexture(-1, stage);
        renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_disable);
    }
    renderer->popState(RS_CULLMODE);
    model.setWorldMatrix(world);
    renderer->popState(RS_ALPHABLENDENABLE);
    renderer->popState(RS_LIGHTING);
}

// The pass's view of the object: which pass it belongs to, whether it is drawn at all.
bool pass_skips(dynamic& object, int opaque)
{
    // Each object belongs to one pass: with opaque set the fading ones are skipped, without it the
    // solid ones are.
    if (object_is_fading(object) == (opaque != 0))
        return true;
    // The lowest flag bit is cleared for each object of this pass, even when one of the tests
    // below then skips it.
    object.flags &= ~1u;
    if ((object.flags & DYN_FLAG_PLACED) == 0)
        return true;
    if (object_is_live(object) && diagnostic_flags[diag_disable_dynamic_rendering] != 0)
        return true;
    if ((object.flags & DYN_FLAG_LIGHT) != 0) {
        if (diagnostic_flags[diag_disable_beam_rendering] != 0)
            return true;
        // The same motion bit marks the projectiles that draw_laser_beams draws in its own way, so
        // such objects are left out here.
        if (object.motion_def != nullptr && (static_cast<uint32_t>(object.motion_def->flags) & motion_laser_bolt) != 0)
            return true;
    }
    return false;
}

}  // namespace

bool object_is_fading(dynamic& object)
{
    if (!object_is_live(object))
        return false;
    const dvModel* const model = object.get_model_instance();
    if (model == nullptr)
        return false;
    const float progress = model->effectProgress();
    // Both ends are excluded: an effect at exactly 0 or 1 leaves the object solid and in the
    // opaque pass.
    return progress > 0.0f && progress < 1.0f;
}

int own_object_draw_flag(const dynamic& object)
{
    // From here on the object is the player's own, seen from inside; everything else is drawn
    // normally.
    if (player_craft == nullptr || &object != player_craft || external_view_on != 0 || map_region != nullptr ||
        view_mode == view_mode_tactical_map)
        return 1;
    // On foot at no zoom the own body shows, unless the display device is raised before the eyes.
    if (view_mode == view_mode_on_foot && view_zoom == 1.0f && !display_device_raised(*player_craft))
        return 1;
    return player_craft->naval_view_active() ? 1 : 0;
}

bool object_hidden(const dynamic& object, int in_scene)
{
    if (!object_is_live(object))
        return false;
    // Outside the scene the rule is stricter: an anomaly or cloak in whatever state hides the
    // object, while in the scene the anomaly must have reached state 3 and the cloak stage 2 with
    // no flicker.
    if (in_scene == 0) {
        return object.anomaly != nullptr || object.cloak != 0 || object.ai_state == AI_STATE_BEAM_UP ||
               object.ai_state == AI_STATE_BEAM_DOWN;
    }
    // In the scene a non-zero value here overrides all the reasons to hide that follow.
    if (object.in_anomaly_value != 0)
        return false;
    // The flicker of a cloaked craft holds it in sight.
    return (object.fx_flags & fx_untargetable) != 0 ||
           (object.anomaly != nullptr && object.anomaly->state == anomaly_state_inside) ||
           (object.cloak == 2 && object.cloak_flicker_ms == 0);
}

float object_draw_detail(const dynamic& object)
{
    return object_is_live(object) && object.objdef != nullptr && objdef_is_grenade(*object.objdef) ? 64.0f : 2.0f;
}

void draw_object(region* r, dynamic* object, const frame3d& frame, int lit, int draw_flag, int in_scene)
{
    (void)r;
    if (lit == 0)
        texture_mode_on();
    if (object_hidden(*object, in_scene))
        return;
    // Done after the hidden test, so a hidden object does not renew its keep-alive, while one
    // without a model still does.
    if (object->group_member != nullptr)
        object->group_member->keepalive_ms = keepalive_on_draw_ms;
    renderer->pushWorld();
    renderer->identityWorld();
    dvMatrix world;
    // The frame has to be relative to the view origin already, as draw_object_pass makes it; no
    // view offset is taken off here.
    frame3d_to_view_matrix(world, frame);
    renderer->setWorldMatrix(world);
    if (dvModel* const model = object->get_model_instance()) {
        draw_object_model(*object, *model, world, lit, draw_flag, in_scene);
        draw_object_debug_box(*object, frame);
    }
    renderer->popWorld();
    if (lit == 0)
        texture_mode_off();
}

void draw_object_pass(region* r, frame3d camera, bool* first_view, int opaque)
{
    (void)camera;
    // next_object takes no argument, so the position of the walk is kept outside this loop; code
    // called from the body must not start another walk over the same region.
    for (dynamic* object = r->first_object(); object != nullptr; object = r->next_object()) {
        const int draw_flag = own_object_draw_flag(*object);
        if (pass_skips(*object, opaque))
            continue;
        texture_mode_on();
        // Objects with an item of their own in the region's scene are left out here, along with
        // stowed ones and those without a model group.
        if (scene_item_of(*r, *object) != nullptr || object->status == STATUS_STOWED || object->model_group == nullptr)
            continue;
        // Called only once an object is sure to reach draw_object, so a pass that skips everything
        // leaves first_view untouched.
        prepare_object_view(first_view);
        // Works on a copy, so the object's own frame keeps its region position while the copy's
        // origin becomes relative to the view.
        frame3d frame = object->orient;
        vec3d_sub(frame.origin, object->orient.origin, view_origin);
        const int saved_class = draw_object_class;
        // Lets object_always_drawn see the status of this object: at 126, a type with a dormant
        // time is drawn although its status is above 32.
        draw_object_class = object->status;
        draw_object(r, object, frame, 1, draw_flag, 1);
        draw_object_class = saved_class;
    }
}

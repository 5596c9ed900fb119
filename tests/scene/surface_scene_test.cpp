// The planet-surface frame: the order of its draws and the view each is drawn in, above and
// under the sea, at each reflection quality, on gas planets and with night vision, and the clears
// of the terrain's capture targets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "platform/gpu/device_types.h"
#include "render/scene_light.h"
#include "scene/surface_scene.h"
#include "scene/weather.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/sky_dome.h"
#include "terrain/terrain_shader_set.h"
#include "terrain/terrain_view.h"
#include "tests/scene/scene_gfx.h"

namespace {

// The values only need to be distinct and not negative: the recorder below refuses negative
// targets, and the trace shows by number which one was chosen.
constexpr int surface_reflection_target = 77;
constexpr int surface_capture_a = 78;
constexpr int surface_capture_b = 79;

// The hooks are lambdas without captures, so what they record cannot live in the fixture and is
// kept here.
std::vector<std::string> surface_trace;
dvMatrix surface_last_view;
surface_views surface_expected;
float surface_ambient_seen = 0.0f;

// Which of the frame's matrices the last view was.
std::string view_tag()
{
    // Compares with a tolerance, so rounding in the scene's own arithmetic does not turn a
    // matching view into a question mark.
    const auto same = [](const dvMatrix& a, const dvMatrix& b) {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                if (std::fabs(a.m[r][c] - b.m[r][c]) > 1e-3f)
                    return false;
            }
        }
        return true;
    };
    // The order decides ties. Below the sea the mirror equals the eye, so a reflected draw is
    // tagged E there and R only above it. A view that is none of the three gives a question mark
    // and breaks the expected trace.
    if (same(surface_last_view, surface_expected.sky))
        return "S";
    if (same(surface_last_view, surface_expected.eye))
        return "E";
    return same(surface_last_view, surface_expected.mirror) ? "R" : "?";
}

// Used for steps whose view matters. Steps such as clears, state changes and the composite go into
// the trace without a tag.
void note(const std::string& what)
{
    surface_trace.push_back(what + "@" + view_tag());
}

// A clear of the colour: the target it cleared (-1 the frame) and the colour it filled it with.
struct surface_colour_clear {
    int target;
    uint32_t colour;
};

// Adds the calls of the surface frame to the recorder. It follows the current target and clear
// colour as a device would, so each colour clear can be stored with the target and colour in force
// at that moment.
class SurfaceGfx : public scene_test::SceneGfx {
public:
    void clear(uint32_t flags) override
    {
        surface_trace.push_back("clear" + std::to_string(flags));
        // A clear without this bit fills no colour, so it shows up in the trace but not in
        // colourClears.
        if ((flags & platform::gpu::clear_target) != 0)
            colourClears.push_back({target, colour});
    }
    bool setRenderTargetTexture(int texture, bool) override
    {
        surface_trace.push_back("target" + std::to_string(texture));
        target = texture;
        // A negative number is refused, but it has already been traced and stored, so a failed
        // attempt still reads as target-1.
        return texture >= 0;
    }
    bool restoreRenderTarget() override
    {
        surface_trace.push_back("restore");
        target = -1;
        return true;
    }
    void setClearValue(int kind, const void* value) override
    {
        // The value comes as an untyped pointer whose meaning depends on the kind. Only the colour
        // is followed, and other kinds are ignored.
        if (kind == platform::gpu::clear_target)
            std::memcpy(&colour, value, sizeof colour);
    }
    uint32_t clearTargetColour() const override { return colour; }
    void setViewMatrix(const dvMatrix& m) override { surface_last_view = m; }
    void setFog(int, float start, float end, float, uint32_t colour, bool) override
    {
        fogStart = start;
        fogEnd = end;
        fogColour = colour;
    }

    // The under-water fog starts at 0, so the initial -1 tells a fog that was never set from that
    // one.
    float fogStart = -1.0f;
    float fogEnd = -1.0f;
    uint32_t fogColour = 0;
    int target = -1;
    uint32_t colour = 0xFF000000;
    std::vector<surface_colour_clear> colourClears;
};

surface_scene_hooks recording_hooks()
{
    surface_scene_hooks hooks{};
    hooks.update_camera = [](region*, const frame3d&) { return 1; };
    hooks.update_terrain = [] { surface_trace.push_back("terrain"); };
    // The flag is read when the hook runs, which separates the reflected sky from the one in the
    // frame.
    hooks.sky_dome = [] { note(TerrainShaderSet::instance()->reflecting != 0 ? "sky(reflect)" : "sky"); };
    hooks.clouds = [] { note("clouds"); };
    hooks.water = [] { note("water"); };
    hooks.ground = [] { note("ground"); };
    hooks.gas_layers = [] { note("gas"); };
    hooks.pass_states = [](int type) { surface_trace.push_back("states" + std::to_string(type)); };
    hooks.terrain_pass = [](int pass) {
        // The suffix shows whether the capturing flag was set during this very pass, as the same
        // pass number is drawn with and without it.
        note("pass" + std::to_string(pass) + (TerrainShaderSet::instance()->capturing != 0 ? "(capture)" : ""));
    };
    hooks.composite = [] { surface_trace.push_back("composite"); };
    hooks.trees = [] { note("trees"); };
    hooks.flocks = [] { note("flocks"); };
    hooks.grass = [] { note("grass"); };
    hooks.region_objects = [](region*, frame3d, bool*) {
        // Sampled in the middle of the frame, because night vision changes the ambient only while
        // the frame is drawn and a check afterwards would miss it.
        surface_ambient_seen = SceneLight::instance()->ambient[0];
        note("objects");
    };
    hooks.region_effects = [](region*, const frame3d&) { surface_trace.push_back("effects"); };
    hooks.weather = [] { surface_trace.push_back("weather"); };
    hooks.reflection_texture = [] { return surface_reflection_target; };
    // The frame has to get along without a water program, since none exists without a device.
    hooks.water_program = []() -> ShaderProgram* { return nullptr; };
    return hooks;
}

// The surface scene works on globals: hooks, planet, water quality and capture targets. SetUp
// saves and replaces them, and TearDown puts them back so that later tests do not run with these
// recorders.
class SurfaceSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_hooks = surface_hooks;
        // Has to follow the save above, or TearDown would restore the recording hooks.
        surface_hooks = recording_hooks();
        surface_trace.clear();
        frame3d_identity(camera);
        view_mode = 1;
        night_vision_on = 0;
        type = {};
        planet = {};
        planet.type = &type;
        saved_planet = pte_planet;
        pte_planet = &planet;
        // The position in the cell is off zero on purpose for the row at height 0: the eye matrix
        // would otherwise have no translation and could not be told from the sky matrix.
        view_in_cell_u = 300.0f;
        view_in_cell_v = 500.0f;
        saved_quality = TerrainShaderSet::instance()->water_quality;
        TerrainShaderSet::instance()->setWaterQuality(3);
        TerrainShaderSet* const shaders = TerrainShaderSet::instance();
        saved_targets[0] = shaders->blend_target_a;
        saved_targets[1] = shaders->blend_target_b;
        shaders->blend_target_a = surface_capture_a;
        shaders->blend_target_b = surface_capture_b;
        // Two different colours, so the fog test can tell which of them was used.
        sky_dome.fog_colour = 0xFF102030;
        sky_dome.under_water_colour = 0xFF001040;
    }
    void TearDown() override
    {
        surface_hooks = saved_hooks;
        pte_planet = saved_planet;
        TerrainShaderSet::instance()->setWaterQuality(saved_quality);
        TerrainShaderSet::instance()->blend_target_a = saved_targets[0];
        TerrainShaderSet::instance()->blend_target_b = saved_targets[1];
        night_vision_on = 0;
        view_height = 10.0f;
    }

    // Draws one frame at the given height and returns its steps joined by spaces. The expected
    // matrices are built from the same camera, cell position and height as the frame, since
    // view_tag compares against them. The trace is emptied just before the draw, but colourClears
    // is not, so a second frame in a test adds to it.
    std::string frame(float height)
    {
        view_height = height;
        surface_expected = build_surface_views(camera, view_in_cell_u, view_in_cell_v, height);
        surface_trace.clear();
        bool first_view = false;
        draw_surface_scene(&where, camera, &first_view);
        std::string joined;
        for (const std::string& step : surface_trace)
            joined += (joined.empty() ? "" : " ") + step;
        return joined;
    }

    SurfaceGfx gfx;
    frame3d camera;
    region where;
    pte_planet_type type;
    pte_planet_record planet;
    pte_planet_record* saved_planet = nullptr;
    surface_scene_hooks saved_hooks{};
    int saved_quality = 0;
    int saved_targets[2] = {};
};

TEST_F(SurfaceSceneTest, TheFrameDrawsInItsOrderAboveUnderAndAtTheSeaAndOnGasPlanets)
{
    // The start shared by the rows above and at the sea: terrain update, first clear, then the
    // reflection target with the sky seen through the mirror.
    const std::string reflection = "terrain clear7 target77 clear7 sky(reflect)@R";
    // Pass 1 runs three times. It is drawn with pass 2 into the first capture target, alone into
    // the second with the capturing flag set, and once more after the target is restored. The
    // composite and pass 3 follow in the frame itself.
    const std::string above_terrain =
        "clear2 states3 target78 clear3 pass1@E pass2@E target79 clear1 pass1(capture)@E restore "
        "pass1(capture)@E composite pass3@E clouds@E";
    const std::string vegetation = "trees@E flocks@E grass@E effects weather";
    struct Case {
        const char* what;
        float height;
        int quality;
        bool gaseous_type;
        bool gaseous_flag;
        std::string trace;
    };
    // Quality 1 reflects the sky alone, 2 adds the objects and 3 also the clouds. The reflected
    // objects are tagged E and not R, so they are drawn with the eye's view set last. Height 0
    // still counts as above the sea for the terrain passes and the mirror, but the ground and the
    // reflected objects need a height above 0.
    const Case cases[] = {
        {"above the sea, full reflection", 100.0f, 3, false, false,
            reflection + " clouds@R objects@E restore clear7 sky@S water@E ground@E " + above_terrain +
                " objects@E water@E " + vegetation},
        {"reflection of the sky and objects", 100.0f, 2, false, false,
            reflection + " objects@E restore clear7 sky@S water@E ground@E " + above_terrain + " objects@E water@E " +
                vegetation},
        {"reflection of the sky alone", 100.0f, 1, false, false,
            reflection + " restore clear7 sky@S water@E ground@E " + above_terrain + " objects@E water@E " + vegetation},
        {"exactly at sea level: no reflected objects, no ground", 0.0f, 3, false, false,
            reflection + " clouds@R restore clear7 sky@S water@E " + above_terrain + " objects@E water@E " + vegetation},
        {"under water: blend pass 0 only, the surface after the clouds", -50.0f, 3, false, false,
            "terrain clear7 target77 clear7 sky(reflect)@E clouds@E restore clear7 sky@S clear2 clouds@E water@E "
            "pass0@E objects@E " +
                vegetation},
        {"a planet flagged gaseous adds its layers in the sky's view", 100.0f, 1, false, true,
            reflection + " restore clear7 sky@S water@E ground@E " + above_terrain + " gas@S objects@E water@E " +
                vegetation},
        {"a gaseous type: layers only, no terrain or vegetation", 100.0f, 1, true, false,
            reflection + " restore clear7 sky@S water@E clear2 states1 gas@S objects@E water@E effects weather"},
    };
    for (const Case& c : cases) {
        TerrainShaderSet::instance()->setWaterQuality(c.quality);
        // The two flags differ in effect: a gaseous type replaces terrain, trees, flocks and grass
        // by the gas layers, while the planet's sky_layer only adds those layers to an ordinary
        // surface.
        type.gaseous = c.gaseous_type ? 1 : 0;
        planet.sky_layer = c.gaseous_flag ? 1 : 0;
        EXPECT_EQ(frame(c.height), c.trace) << c.what;
    }
}

// The ground's coverage is read from the second capture's alpha: both captures start transparent,
// and every other clear keeps the frame's colour.
TEST_F(SurfaceSceneTest, TheCaptureTargetsAreClearedTransparentAndTheFrameKeepsItsClearColour)
{
    // An opaque colour other than the recorder's default black, so neither a transparent clear nor
    // a colour that was never passed on can be mistaken for it.
    constexpr uint32_t frame_colour = 0xFF203040;
    gfx.colour = frame_colour;
    frame(100.0f);
    int captures = 0;
    for (const surface_colour_clear& clear : gfx.colourClears) {
        // The reflection target, 77, does not count as a capture and has to be cleared in the
        // frame's colour like the frame itself.
        const bool capture = clear.target == surface_capture_a || clear.target == surface_capture_b;
        captures += capture ? 1 : 0;
        EXPECT_EQ(clear.colour, capture ? 0u : frame_colour) << "a clear of target " << clear.target;
    }
    // One colour clear for each capture target. Without this count the loop would also pass if
    // neither had been cleared.
    EXPECT_EQ(captures, 2);
    // The transparent colour is set only for the captures and must be put back, or the next frame
    // would be cleared with it.
    EXPECT_EQ(gfx.clearTargetColour(), frame_colour);
}

TEST_F(SurfaceSceneTest, FogEndsAtFiveThousandInTheUnderWaterColourBelowTheSea)
{
    // A height of -1 is under water and gives fog from 0 to 5000. Height 0 already counts as
    // above, with fog from 5000 to 60000 in the ordinary colour, which also shows that the second
    // frame does not inherit the first one's fog.
    frame(-1.0f);
    EXPECT_EQ(gfx.fogStart, 0.0f);
    EXPECT_EQ(gfx.fogEnd, 5000.0f);
    EXPECT_EQ(gfx.fogColour, 0xFF001040u);
    frame(0.0f);
    EXPECT_EQ(gfx.fogStart, 5000.0f);
    EXPECT_EQ(gfx.fogEnd, 60000.0f);
    EXPECT_EQ(gfx.fogColour, 0xFF102030u);
}

TEST_F(SurfaceSceneTest, WithoutAReflectionTargetNothingIsDrawnForTheWater)
{
    // The scene still tries the target, so target-1 and the clear after it appear, but no
    // reflected step and no restore: the sky of the frame comes next.
    surface_hooks.reflection_texture = [] { return -1; };
    const std::string trace = frame(100.0f);
    EXPECT_EQ(trace.find("sky(reflect)"), std::string::npos) << trace;
    // Searching backwards from position 0 can only match at the very start, so this checks how the
    // trace begins.
    EXPECT_EQ(trace.rfind("terrain clear7 target-1 clear7 sky@S", 0), 0u) << trace;
}

TEST_F(SurfaceSceneTest, NightVisionLightsTheFrameFullyAndPutsTheAmbientBack)
{
    // A value other than 0 and 1, so the full light during the frame and the restored ambient are
    // both visible.
    SceneLight::instance()->ambient[0] = 0.25f;
    night_vision_on = 1;
    frame(100.0f);
    EXPECT_EQ(surface_ambient_seen, 1.0f);
    EXPECT_EQ(SceneLight::instance()->ambient[0], 0.25f);

    // Night vision stays on, so only the view mode can explain why the objects are now drawn with
    // the ambient of 0.25.
    view_mode = view_mode_tactical_map;
    frame(100.0f);
    EXPECT_EQ(surface_ambient_seen, 0.25f) << "the tactical map is not lit up";
    EXPECT_EQ(SceneLight::instance()->ambient[0], 0.25f);
}

TEST_F(SurfaceSceneTest, TheEyeMatrixPlacesTheEyeAtTheOriginAndBelowTheSeaTheMirrorIsTheEye)
{
    // A camera turned about two axes, so that every element of the rotation counts.
    frame3d turned;
    frame3d_identity(turned);
    frame3d_rotate_z(turned, 0x20000000u);
    frame3d_rotate_y(turned, 0x10000000u);
    const surface_views views = build_surface_views(turned, 300.0f, 500.0f, 40.0f);
    // In world coordinates the eye is at u, height and minus v, so the point (300, 40, -500) must
    // land on the origin. The tolerance allows for float rounding on coordinates in the hundreds.
    const dvVector eye = views.eye.transform(dvVector(300.0f, 40.0f, -500.0f));
    EXPECT_NEAR(eye.length(), 0.0f, 1e-2f);
    // The sky matrix only turns, which keeps the sky centred on the camera wherever it stands in
    // the cell.
    EXPECT_EQ(views.sky.getTranslation().length(), 0.0f);

    const surface_views under = build_surface_views(turned, 300.0f, 500.0f, -5.0f);
    for (int r = 0; r < 4; ++r) {
        // Compared exactly, element by element. The tags rely on this equality when they report
        // under-water reflections as E.
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(under.mirror.m[r][c], under.eye.m[r][c]) << "below the sea R = E";
    }
}

}  // namespace

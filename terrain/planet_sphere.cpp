/*
 * Builds the planet meshes, one per level of detail, each a banded sphere with a flat ring round
 * it, and the two small bitmaps that go with them. Points are computed with binary angles and
 * fixed-point products, then joined into faces that rely on the exact order in which the points
 * were added. The ring's points come last in each mesh, so a change of ring radii rewrites just
 * that tail in place. planet_init needs the renderer and builds whatever is absent; planet_free
 * drops it all so that it can be built again.
 */
#include "terrain/planet_sphere.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/random.h"
#include "draw/bitmap_cache.h"
#include "model/mesh.h"
#include "render/gfx.h"

dvMesh* planet_lod_meshes[planet_lod_count] = {};
// Sphere points of the level built last, without the ring; a full planet_init ends with the
// 14-band level, which has 421.
int planet_vertex_count = 0;
int planet_ring_inner = 0;
int planet_ring_outer = 0;
dvVector planet_ring_points[planet_ring_point_count];
Bitmap* flat_planet_bitmap = nullptr;
Bitmap* planet_ring_bitmap = nullptr;

namespace {

// Latitude bands of each level.
constexpr int sphere_bands[planet_lod_count] = {40, 32, 28, 24, 20, 18, 16, 14};
// Vertices a circle gains per band toward the equator, and the pole copies.
constexpr int sphere_sectors = 8;
constexpr int sphere_materials = 9;
// Ring radii are per cent of 1000000 mesh units, so the ring first spans 1200000 to 2500000.
constexpr int start_ring_inner = 120;
constexpr int start_ring_outer = 250;
// The box holds the sphere with room to spare; the ring is left outside it.
constexpr float sphere_box_half = 1420000.0f;
constexpr int ring_bitmap_size = 128;
constexpr uint32_t full_turn_16 = 0x10000;

// Cosine and sine of a 16-bit binary angle on the 2^30 scale.
void sphere_sin_cos(int32_t& cosine, int32_t& sine, uint32_t angle16)
{
    fixed_sin_cos(cosine, sine, angle16 << 16);
}

MeshFloat3 vec3_from_dvVector(const dvVector& v)
{
    return {v.x, v.y, v.z};
}

// The right edge stops at 0.999, because a u of exactly 1 is the left edge again when a texture
// wraps.
float limited_u(float u)
{
    return u >= 1.0f ? 0.999f : u;
}

// Vertices of latitude circle p (1..bands-1).
int circle_size(int p, int bands)
{
    // With 14 bands, circle 1 has 9 vertices and the equator, circle 7, has 57. The added one is
    // the seam copy.
    return 1 + sphere_sectors * std::min(p, bands - p);
}

struct sphere_vertices {
    std::vector<MeshFloat3> positions;
    std::vector<float> u;
};

void add_pole(sphere_vertices& out, float y, int divisor)
{
    // A pole is eight vertices at one point, differing only in u, so each sector's triangle has a
    // texture position of its own there. Divisor 7 spreads u from 0 to 0.999, divisor 8 from 0 to
    // 0.875.
    for (int k = 0; k < sphere_sectors; ++k) {
        out.positions.push_back({0.0f, y, 0.0f});
        out.u.push_back(limited_u(static_cast<float>(k) / static_cast<float>(divisor)));
    }
}

void add_circle(sphere_vertices& out, int p, int bands)
{
    int32_t cosine = 0;
    int32_t sine = 0;
    // The angle runs from a quarter turn to three quarters, so the sine falls from the +y pole to
    // the -y pole. The cosine is negative over that range, which makes the radius negative and
    // puts vertex 0 of each circle on the -x side.
    sphere_sin_cos(cosine, sine, 0x4000 + static_cast<uint32_t>(p) * (0x8000 / static_cast<uint32_t>(bands)));
    const int32_t radius = fixed_mul(static_cast<int32_t>(planet_mesh_radius), cosine);
    const int32_t height = fixed_mul(static_cast<int32_t>(planet_mesh_radius), sine);
    const int count = circle_size(p, bands);
    // Rounded down: 56 steps give 1170, leaving a last gap of 1186. The circle still closes
    // exactly, because the seam repeats the first position instead of computing it.
    const uint32_t step = full_turn_16 / static_cast<uint32_t>(count - 1);
    const size_t first = out.positions.size();
    for (int k = 0; k < count - 1; ++k) {
        int32_t lon_cos = 0;
        int32_t lon_sin = 0;
        sphere_sin_cos(lon_cos, lon_sin, static_cast<uint32_t>(k) * step);
        out.positions.push_back({static_cast<float>(fixed_mul(lon_cos, radius)), static_cast<float>(height),
            static_cast<float>(-fixed_mul(lon_sin, radius))});
        out.u.push_back(static_cast<float>(k) / static_cast<float>(count - 1));
    }
    // The seam: the first vertex again, with the texture's right edge.
    out.positions.push_back(out.positions[first]);
    out.u.push_back(limited_u(1.0f));
}

// The order is the +y pole, the circles downwards, then the -y pole; sphere_faces counts its way
// through the points on that basis.
sphere_vertices sphere_points(int bands)
{
    sphere_vertices out;
    add_pole(out, planet_mesh_radius, sphere_sectors - 1);
    for (int p = 1; p < bands; ++p)
        add_circle(out, p, bands);
    add_pole(out, -planet_mesh_radius, sphere_sectors);
    return out;
}

// Walks the faces of one band: shape A takes two lower corners, shape B two upper ones.
class band_walker {
public:
    band_walker(dvMesh& mesh, const sphere_vertices& points, int band, int bands)
        : mesh_(mesh), points_(points), v_upper_(static_cast<float>(band) / static_cast<float>(bands)),
          v_lower_(std::min(1.0f, static_cast<float>(band + 1) / static_cast<float>(bands)))
    {
    }

    void face(int a, int b, int c, bool a_upper, bool b_upper, bool c_upper)
    {
        MeshFace& f = planet_mesh_add_face(mesh_);
        const int corner[3] = {a, b, c};
        const bool upper[3] = {a_upper, b_upper, c_upper};
        for (int k = 0; k < 3; ++k) {
            f.vertex[k] = static_cast<uint16_t>(corner[k]);
            // Each corner gets a new uv entry, with u from the vertex and v from the band edge it
            // lies on, so a mesh holds three entries per face.
            f.uv[k] = planet_mesh_add_uv(mesh_, points_.u[static_cast<size_t>(corner[k])], upper[k] ? v_upper_ : v_lower_);
        }
        f.material = 0;
    }

private:
    dvMesh& mesh_;
    const sphere_vertices& points_;
    float v_upper_;
    float v_lower_;
};

// Joins neighbouring circles band by band. The triangles per band go 8, 24, 40 and so on up to the
// equator and back down to 8, so 14 bands make 784 and 40 bands make 6400.
void sphere_faces(dvMesh& mesh, const sphere_vertices& points, int bands)
{
    int upper_start = 0;
    int lower_start = sphere_sectors;
    int count = sphere_sectors;
    for (int p = 0; p < bands; ++p) {
        band_walker walker(mesh, points, p, bands);
        int a = upper_start;
        int b = lower_start;
        const bool upper_half = p < bands / 2;
        const int per_sector = count / sphere_sectors;
        for (int f = 0; f < count; ++f) {
            // In the upper half even faces of a sector are shape A, in the lower half shape B.
            // Band 1 has three faces per sector, A B A, which take two steps on the lower circle
            // and one on the upper, matching 16 steps against 8.
            const bool shape_a = p == 0 || (p != bands - 1 && ((f % per_sector) % 2 == 0) == upper_half);
            if (shape_a) {
                walker.face(a, b, b + 1, true, false, false);
                ++b;
                // At the poles both corners advance together, so each triangle uses its own pole
                // copy.
                if (p == 0)
                    ++a;
            } else {
                walker.face(a, b, a + 1, true, false, true);
                ++a;
                if (p == bands - 1)
                    ++b;
            }
        }
        upper_start = lower_start;
        // Skips the circle that was just the lower one. The last pass adds the eight pole copies,
        // so lower_start ends as the total number of points and the two logged numbers agree.
        lower_start += p + 1 < bands ? circle_size(p + 1, bands) : sphere_sectors;
        // The two bands that meet at the equator have the same number of triangles, so the count
        // is left alone between them.
        if (p < bands / 2 - 1)
            count += 2 * sphere_sectors;
        else if (p > bands / 2 - 1)
            count -= 2 * sphere_sectors;
    }
    // Stored upside down; the render vertices flip v back, the texture's first row at +y.
    for (std::array<float, 2>& uv : mesh.uvs) {
        uv[1] = std::min(1.0f - uv[1], 1.0f);
        uv[0] = std::min(uv[0], 1.0f);
    }
    if (debug_log != nullptr) {
        std::fprintf(debug_log, "Planet points %d:(%d)\n", lower_start, static_cast<int>(points.positions.size()));
        std::fprintf(debug_log, "Planet triangles %d\n", static_cast<int>(mesh.faces.size()));
    }
}

MeshMaterial planet_material(int number)
{
    MeshMaterial m{};
    std::fill(std::begin(m.texture), std::end(m.texture), -1);
    std::fill(std::begin(m.slotBytes), std::end(m.slotBytes), uint8_t{255});
    m.colour1 = 0xff3f3f3f;
    m.colour2 = 0xff3f3f3f;
    // Distinct, so merging identical materials keeps all nine draw ranges.
    m.colour3 = static_cast<uint32_t>(number);
    return m;
}

// The drawn vertex of a ring vertex of a built mesh (the ring's render vertices follow the sphere's).
int first_ring_render_vertex(const dvMesh& mesh, int first)
{
    const auto at = std::find_if(mesh.renderToSource.begin(), mesh.renderToSource.end(),
        [first](uint16_t source) { return source >= first; });
    return static_cast<int>(at - mesh.renderToSource.begin());
}

// Brings the render vertices in line with the moved ring points, then sends only the ring's part
// to the device. Without a renderer or a vertex buffer the copy in memory is still updated.
void upload_ring(dvMesh& mesh, int first)
{
    const int from = first_ring_render_vertex(mesh, first);
    for (int i = from; i < mesh.renderVertexCount; ++i) {
        const MeshFloat3& p = mesh.positions[mesh.renderToSource[static_cast<size_t>(i)]];
        std::copy(p.begin(), p.end(), mesh.renderVertices[static_cast<size_t>(i)].position);
    }
    const int count = mesh.renderVertexCount - from;
    if (renderer == nullptr || mesh.vertexBuffer < 0 || count <= 0)
        return;
    if (void* const memory = renderer->lockVertexBuffer(mesh.vertexBuffer, from, count, 0, false)) {
        std::memcpy(memory, &mesh.renderVertices[static_cast<size_t>(from)], static_cast<size_t>(count) * sizeof(RenderVertex));
        renderer->unlockVertexBuffer(mesh.vertexBuffer);
    }
}

dvMesh* build_level(int level)
{
    const int bands = sphere_bands[level];
    auto* const mesh = new dvMesh();
    mesh->name = "planet_mesh:LOD " + std::to_string(level);
    const sphere_vertices points = sphere_points(bands);
    const int sphere_count = static_cast<int>(points.positions.size());
    mesh->positions = points.positions;
    // Makes room for the ring behind the sphere; planet_mesh_ring writes into existing entries and
    // does not grow the list.
    mesh->positions.resize(static_cast<size_t>(sphere_count + planet_ring_point_count));
    // The ring lies flat at y 0, so its normals stay at this straight-up value while the loop
    // below replaces those of the sphere.
    mesh->normals.resize(mesh->positions.size(), MeshFloat3{0.0f, 1.0f, 0.0f});
    for (int i = 0; i < sphere_count; ++i) {
        const MeshFloat3& p = points.positions[static_cast<size_t>(i)];
        dvVector n(p[0], p[1], p[2]);
        n.normalize();
        mesh->normals[static_cast<size_t>(i)] = vec3_from_dvVector(n);
    }
    for (int m = 0; m < sphere_materials; ++m)
        mesh->materials.push_back(planet_material(m));
    mesh->materialCount = sphere_materials;
    sphere_faces(*mesh, points, bands);
    planet_vertex_count = sphere_count;
    // No update is asked for, as the render vertices and the device buffer are made further down
    // from these positions.
    planet_mesh_ring(*mesh, false, start_ring_inner, start_ring_outer, sphere_count, planet_ring_steps);
    planet_mesh_band(*mesh, start_ring_inner, 180, sphere_count, planet_ring_steps);
    // planet_ring_update finds the ring by counting back from this total, so nothing may be added
    // behind the ring points.
    mesh->vertexCount = static_cast<int32_t>(mesh->positions.size());
    mesh->uvCount = static_cast<int32_t>(mesh->uvs.size());
    mesh->faceCount = static_cast<int32_t>(mesh->faces.size());
    mesh->boxMin = {-sphere_box_half, -sphere_box_half, -sphere_box_half};
    mesh->boxMax = {sphere_box_half, sphere_box_half, sphere_box_half};
    mesh->mergeMaterials();
    if (!mesh->buildRenderVertices(sphere_box_half / 10.0f))
        alloc_failed("planet_sphere", __LINE__);
    mesh->createDeviceObjects();
    return mesh;
}

Bitmap* make_flat_planet_bitmap()
{
    Bitmap* const bitmap = bitmap_new(1, 1, "FLAT_PLANET", BITMAP_8888, false);
    const uint8_t grey[4] = {128, 128, 128, 255};
    std::memcpy(bitmap->rows[0], grey, sizeof grey);
    return bitmap;
}

Bitmap* make_ring_bitmap()
{
    Bitmap* const bitmap = bitmap_new(ring_bitmap_size, ring_bitmap_size, "RING", 0, false);
    int64_t a = 0;
    // One draw here and one after every eight rows make 17 draws from game_rand, so building this
    // bitmap moves the game's random sequence on.
    int64_t b = game_rand() % 32;
    for (int i = 0; i < ring_bitmap_size; ++i) {
        // Each group of eight rows covers only 7/16 of the step to the next band.
        const auto value = static_cast<uint8_t>(16 + a + (i % 8) * (b - a) / 16);
        std::memset(bitmap->rows[i], value, ring_bitmap_size);
        if (i % 8 == 7) {
            a = b;
            b = game_rand() % 32;
        }
    }
    return bitmap;
}

}  // namespace

MeshFace& planet_mesh_add_face(dvMesh& mesh)
{
    // The reference holds only until the next face is added, so callers fill it in first. Adding
    // uv entries meanwhile does not disturb it.
    mesh.faces.push_back(MeshFace{});
    return mesh.faces.back();
}

uint16_t planet_mesh_add_uv(dvMesh& mesh, float u, float v)
{
    mesh.uvs.push_back({u, v});
    // The index is 16 bits wide, which limits a mesh to 65536 entries; the finest sphere uses
    // 19200 before the ring is added.
    return static_cast<uint16_t>(mesh.uvs.size() - 1);
}

// Places the inner circle at first and the outer one count entries later, both in the plane y 0.
// Positions must already hold first + 2 * count entries, and count should be planet_ring_steps,
// the spacing used for planet_ring_points.
void planet_mesh_ring(dvMesh& mesh, bool update, int inner, int outer, int first, int count)
{
    const uint32_t step = full_turn_16 / static_cast<uint32_t>(count);
    // Multiplied in 64 bits, since 1000000 times a percentage above 2147 would overflow 32.
    const int32_t radius[2] = {static_cast<int32_t>(int64_t{1000000} * inner / 100),
        static_cast<int32_t>(int64_t{1000000} * outer / 100)};
    for (int circle = 0; circle < 2; ++circle) {
        for (int k = 0; k < count; ++k) {
            int32_t cosine = 0;
            int32_t sine = 0;
            sphere_sin_cos(cosine, sine, static_cast<uint32_t>(k) * step);
            const dvVector p(static_cast<float>(fixed_mul(cosine, radius[circle])), 0.0f,
                static_cast<float>(-fixed_mul(sine, radius[circle])));
            mesh.positions[static_cast<size_t>(first + circle * count + k)] = vec3_from_dvVector(p);
            planet_ring_points[circle * planet_ring_steps + k] = p;
        }
    }
    planet_ring_inner = inner;
    planet_ring_outer = outer;
    if (update)
        upload_ring(mesh, first);
}

void planet_mesh_band(dvMesh& mesh, int inner, int divisor, int first, int count)
{
    // An integer division: 120 and 180 give 0, so mid is 0.5.
    const float mid = static_cast<float>(1 - inner / divisor) * 0.5f;
    for (int i = 0; i < count; ++i) {
        // The last step returns to vertex 0, so the ring closes without a seam copy. Each step is
        // a quad of two triangles with its own uv entries, and the texture repeats on every step.
        const int n = i + 1 < count ? i + 1 : 0;
        const auto in_i = static_cast<uint16_t>(first + i);
        const auto in_n = static_cast<uint16_t>(first + n);
        const auto out_i = static_cast<uint16_t>(first + count + i);
        const auto out_n = static_cast<uint16_t>(first + count + n);
        MeshFace& a = planet_mesh_add_face(mesh);
        a = {{in_i, out_n, out_i},
            {planet_mesh_add_uv(mesh, mid, 0.99f), planet_mesh_add_uv(mesh, 0.99f, 0.0f), planet_mesh_add_uv(mesh, 0.0f, 0.0f)},
            planet_ring_material};
        MeshFace& b = planet_mesh_add_face(mesh);
        b = {{in_i, in_n, out_n},
            {planet_mesh_add_uv(mesh, mid, 0.99f), planet_mesh_add_uv(mesh, mid, 0.99f), planet_mesh_add_uv(mesh, 0.99f, 0.0f)},
            planet_ring_material};
    }
}

void planet_ring_update(int inner, int outer)
{
    // A ring without width is ignored, and so are unchanged radii. The test stands before the loop
    // because planet_mesh_ring stores the new radii at the first mesh; inside it, the other levels
    // would be skipped.
    if (inner == outer || (inner == planet_ring_inner && outer == planet_ring_outer))
        return;
    for (dvMesh* const mesh : planet_lod_meshes) {
        if (mesh == nullptr)
            continue;
        const int first = mesh->vertexCount - planet_ring_point_count;
        planet_mesh_ring(*mesh, true, inner, outer, first, planet_ring_steps);
    }
}

void planet_init()
{
    if (renderer == nullptr)
        return;
    if (flat_planet_bitmap == nullptr)
        flat_planet_bitmap = make_flat_planet_bitmap();
    if (planet_ring_bitmap == nullptr)
        planet_ring_bitmap = make_ring_bitmap();
    // Only empty slots are built, so repeated calls are cheap. A level built here starts with the
    // default radii and stores them as the current ones, so other radii have to be set again
    // afterwards.
    for (int level = 0; level < planet_lod_count; ++level) {
        if (planet_lod_meshes[level] == nullptr)
            planet_lod_meshes[level] = build_level(level);
    }
}

void planet_free()
{
    bitmap_free(flat_planet_bitmap);
    bitmap_free(planet_ring_bitmap);
    // Cleared so that a later planet_init sees them as absent and builds new ones, the ring with
    // newly drawn bands.
    flat_planet_bitmap = nullptr;
    planet_ring_bitmap = nullptr;
    for (dvMesh*& mesh : planet_lod_meshes) {
        delete mesh;
        mesh = nullptr;
    }
}

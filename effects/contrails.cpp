/*
 * Samples the path of a moving emitter into a ring of time-stamped points and sets up the laser
 * and smoke trails built on it. Each captureTransform call stores the world matrix and marks it
 * fresh. The next update uses it up: it moves the old points if the followed origin moved, lays
 * new ones by time or by distance, and trims the far end. Once stopping is set no points are laid,
 * and update retires the effect when the trail has run out. The constructors must settle
 * maxPositions before they size the ring and the entry buffer.
 */
#include "effects/contrails.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/random.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "model/model_tag.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/texture_entry.h"

namespace gpu = platform::gpu;

namespace {

// A longer frame counts as this much, so a stall of 5 seconds ages the trail by 1.
constexpr float contrail_max_dt = 1.0f;
// Past this distance in one update the gap is not filled with points.
constexpr float contrail_jump = 1000.0f;

int load_contrail_texture(const char* name, int format, uint32_t flags)
{
    return renderer != nullptr ? renderer->loadTexture(name, format, flags, 0, 0) : -1;
}

int load_fire_texture()
{
    char name[16];
    // The numbers run from 1 to 4, so the names go from fire01.dds to fire04.dds and fit the
    // buffer with room to spare.
    std::snprintf(name, sizeof name, "fire0%d.dds", 1 + game_rand() % 4);
    return load_contrail_texture(name, gpu::fmt_dxt2, TEX_VOLUME);
}

int load_volume(const char* name)
{
    return load_contrail_texture(name, gpu::fmt_dxt2, TEX_VOLUME);
}

void release_contrail_texture(int texture)
{
    if (renderer != nullptr && texture >= 0)
        renderer->releaseTexture(texture);
}

// The size of a node's world box, or (1, 1, 1) without one.
dvVector node_extent(const dvModel* node)
{
    if (node == nullptr)
        return dvVector(1.0f, 1.0f, 1.0f);
    dvVector minimum;
    dvVector maximum;
    node->getBounds(minimum, maximum);
    // The box size is scaled down: a side of 100 gives 2. The fallback above is returned as it
    // stands.
    return (maximum - minimum) * 0.02f;
}

}  // namespace

// At least one slot is kept, so the modulo in at and pushNewest never divides by zero.
TrailPoints::TrailPoints(int capacity) : ring_(static_cast<size_t>(std::max(capacity, 1))) {}

const Float4& TrailPoints::at(int i) const
{
    const int size = static_cast<int>(ring_.size());
    // Adding size keeps the index from going negative: with 5 slots, newest_ 1 and i 3, the slot
    // is (1 - 3 + 5) % 5 = 3. Callers must keep i below size().
    return ring_[static_cast<size_t>((newest_ - i + size) % size)];
}

void TrailPoints::pushNewest(const Float4& point)
{
    const int size = static_cast<int>(ring_.size());
    // When the ring is full the slot after the newest holds the oldest point, so writing there
    // drops it and count_ stays at size.
    newest_ = (newest_ + 1) % size;
    ring_[static_cast<size_t>(newest_)] = point;
    count_ = std::min(count_ + 1, size);
}

// Takes the origin's movement away from the points: after a move of 10 along x, a point at 25 lies
// at 15. The time in w is left alone.
void TrailPoints::shift(float dx, float dy, float dz)
{
    // Slots past the trail's end are shifted too; they are never read before being laid again.
    for (Float4& point : ring_) {
        point.x -= dx;
        point.y -= dy;
        point.z -= dz;
    }
}

dvFastContrail::dvFastContrail(const double* x, const double* y, const double* z)
{
    useCapturedTransform = true;
    // The pointers are kept and read again by later updates, so the coordinates must outlive the
    // trail. If one is null, originRef stays null and followOrigin does nothing.
    if (x != nullptr && y != nullptr && z != nullptr) {
        originRef[0] = x;
        originRef[1] = y;
        originRef[2] = z;
        originCopy[0] = *x;
        originCopy[1] = *y;
        originCopy[2] = *z;
    }
}

void dvFastContrail::captureTransform()
{
    renderer->getWorldMatrix(transform);
    captureFresh = true;
    capturedView = renderer->currentView;
}

void dvFastContrail::update(float dt)
{
    if (paused || finished)
        return;
    dt = std::min(dt, contrail_max_dt);
    // Time runs on even without a fresh transform, so sampleByTime later owes points for the whole
    // gap.
    trailTime += dt;
    if (stopping) {
        // The last trail stays drawn while it runs out.
        captureFresh = true;
        updated = true;
        // Point 0 is the newest, so once it reaches maxAge all the others have too. Time sampling
        // doesn't wait for this and ends at once.
        if (samplingMode == 0 || trail.empty() || trailTime - trail.at(0).w >= maxAge) {
            finished = true;
            effects_manager.retireEffect(this);
        }
        return;
    }
    // Without a new capture the emitter's position is stale, so no point is laid and updated keeps
    // its value.
    if (!captureFresh)
        return;
    captureFresh = false;
    // This must come before sampling, or the step from the last point to the emitter would include
    // the origin's own movement.
    followOrigin();
    const dvVector local = contrailTag != nullptr ? contrailTag->points[0] : dvVector(0.0f, 0.0f, 0.0f);
    emitterPosition = transform.transform(local);
    if (samplingMode == 0)
        sampleByTime(emitterPosition);
    else
        sampleByDistance(emitterPosition, dt);
    while (trail.size() > trailLimit())
        trail.dropOldest();
    updated = true;
}

void dvFastContrail::followOrigin()
{
    if (originRef[0] == nullptr)
        return;
    const double now[3] = {*originRef[0], *originRef[1], *originRef[2]};
    if (now[0] == originCopy[0] && now[1] == originCopy[1] && now[2] == originCopy[2])
        return;
    // The difference is taken in double and only then narrowed, so a small move survives at large
    // coordinates.
    trail.shift(static_cast<float>(now[0] - originCopy[0]), static_cast<float>(now[1] - originCopy[1]),
        static_cast<float>(now[2] - originCopy[2]));
    std::copy(now, now + 3, originCopy);
}

// Spreads the points owed since lastEmitTime along the line from the last point to the emitter.
// With spacing 0.02 and 0.05 seconds gone, two points are due, at 0.4 and 0.8 of the way.
// lastEmitTime moves on by 0.04, and the other 0.01 counts towards the next call.
void dvFastContrail::sampleByTime(const dvVector& emitter)
{
    if (spacing <= 0.0f)
        return;
    const float e0 = trailTime - lastEmitTime;
    int due = 0;
    for (float e = e0; spacing <= e; e -= spacing)
        ++due;
    if (due == 0)
        return;
    const bool hasLast = !trail.empty();
    const Float4 last = hasLast ? trail.at(0) : Float4(0.0f, 0.0f, 0.0f, 0.0f);
    const dvVector d(emitter.x - last.x, emitter.y - last.y, emitter.z - last.z);
    // A trail unseen for minutes owes thousands of points; only the newest can stay.
    for (int k = std::max(0, due - trailLimit()); k < due; ++k) {
        const float t = static_cast<float>(k + 1) * spacing / e0;
        const dvVector at = hasLast ? dvVector(last.x + d.x * t, last.y + d.y * t, last.z + d.z * t) : emitter;
        trail.pushNewest(Float4(at.x, at.y, at.z, trailTime));
    }
    emittedCount += due;
    lastEmitTime += static_cast<float>(due) * spacing;
}

void dvFastContrail::sampleByDistance(const dvVector& emitter, float dt)
{
    if (trail.empty()) {
        trail.pushNewest(Float4(emitter.x, emitter.y, emitter.z, trailTime));
        trimByAge();
        return;
    }
    const Float4 last = trail.at(0);
    dvVector d(emitter.x - last.x, emitter.y - last.y, emitter.z - last.z);
    float r = d.length();
    // The step comes from the current speed; a frame without time or movement gives none yet.
    if (segmentLength < 0.0f && dt > 0.0f && r > 0.0f)
        segmentLength = r * spacing / dt;
    if (r > contrail_jump) {
        trail.pushNewest(Float4(emitter.x, emitter.y, emitter.z, trailTime));
    } else if (segmentLength > 0.0f) {
        d.normalize();
        const dvVector step = d * segmentLength;
        dvVector q(last.x, last.y, last.z);
        // Only the newest points can stay: skip the ones the length limit would drop.
        const float owed = r / segmentLength;
        if (owed > static_cast<float>(trailLimit())) {
            // With a limit of 1000, a step of 0.5 and 900 units to cover, 1800 points are owed.
            // Skipping 800 moves q by 400 and leaves 500 units, which is 1000 points.
            const float skipped = std::floor(owed) - static_cast<float>(trailLimit());
            q += step * skipped;
            r -= skipped * segmentLength;
        }
        // Mode 2 also lays a point when more than spacing seconds have passed, even if less than a
        // step was covered. Setting lastEmitTime below makes that condition false again, so it
        // adds at most one point per call.
        while (segmentLength <= r || (samplingMode == 2 && spacing < trailTime - lastEmitTime)) {
            q += step;
            ++emittedCount;
            trail.pushNewest(Float4(q.x, q.y, q.z, trailTime));
            r -= segmentLength;
            lastEmitTime = trailTime;
        }
    }
    trimByAge();
}

// Points are stamped in rising order, so the loop can stop at the first one young enough. Time
// sampling never calls this; there only the number of points limits the trail.
void dvFastContrail::trimByAge()
{
    while (!trail.empty() && trailTime - trail.oldest().w >= maxAge)
        trail.dropOldest();
}

dvFastLaserContrail::dvFastLaserContrail(dvModel* node, const double* x, const double* y, const double* z)
    : dvFastContrail(x, y, z)
{
    model = node;
    // Without a node or a matching record, the default textures and the member defaults from the
    // header apply.
    const ContrailDef* const def = node != nullptr ? find_contrail_def(node->name) : nullptr;
    if (def == nullptr) {
        beamTexture = load_contrail_texture("turretshot01.tga", 0, TEX_NO_MIPMAPS);
        flareTexture = load_contrail_texture("contrail05_flare.dds", 0, TEX_NO_MIPMAPS);
    } else {
        beamTexture = load_contrail_texture(def->beamTexture.c_str(), 0, TEX_NO_MIPMAPS);
        flareTexture = load_contrail_texture(def->flareTexture.c_str(), 0, TEX_NO_MIPMAPS);
        laserThickness = 0.6f * def->thicknessScale + 0.4f;
        widthScale = def->sizeScale / 10.0f * def->thicknessScale;
        // A lengthScale of 8 gives t = 1 and so 50 points; 108 gives 1.25 and 62 points.
        const float t = (0.02f * def->lengthScale + 0.98f * 8.0f) / 8.0f;
        maxPositions = static_cast<int32_t>(std::clamp(50.0f * t, 5.0f, 200.0f));
        if (maxPositions == 200)
            spacing = spacing * t / 4.0f;
        maxLength = 10.0f * def->lengthScale;
    }
    sizeTrail();
    // The emitter takes an entry ahead of the trail's points, so the buffer must be larger than
    // the limit.
    entries_.resize(static_cast<size_t>(trailLimit()) + 2);
}

dvFastLaserContrail::~dvFastLaserContrail()
{
    release_contrail_texture(beamTexture);
    release_contrail_texture(flareTexture);
}

dvFastSmokeContrail::dvFastSmokeContrail(int type, dvModel* node, const double* x, const double* y, const double* z,
    bool isPlanetary, bool style)
    : dvFastContrail(x, y, z), planetary(isPlanetary), styleFlag(style), contrailType(type)
{
    model = node;
    applySettings(node);
    for (float& number : randomNumbers)
        number = static_cast<float>(game_rand()) / 32767.0f;
    sizeTrail();
    entries_.resize(static_cast<size_t>(trailLimit()) + 1);
}

void dvFastSmokeContrail::applySettings(dvModel* node)
{
    const float extent = node_extent(node).length();
    // The added 0.3 keeps the size above zero even for an empty box, and ages and steps below are
    // multiples of it. An extent of 2 gives 2.3, or 3.45 for type 5.
    contrailSize = std::min(extent, 150.0f) + 0.3f;
    if (contrailType == 5)
        contrailSize *= 1.5f;
    const float size = contrailSize;
    struct Sampling {
        int mode;
        int positions;
        float age;
        float spacing;
        float segment;
    };
    // Type 1 and unknown types keep these values: 50 points at 0.02 seconds, so about one second
    // of trail. In the cases below, -1 positions means the limit of 1000 from trailLimit.
    Sampling s{0, 50, 0.0f, 0.02f, -1.0f};
    switch (contrailType) {
    case 1:
        smokeTexture = load_volume("smoke_black.dds");
        break;
    case 2:
        fireTexture = load_fire_texture();
        s = {2, -1, 2.0f * size, 0.08f, 2.5f * size};
        break;
    case 3:
        fireTexture = load_volume("explosion02.dds");
        smokeTexture = load_volume("smoke_white.dds");
        shadeTexture = load_contrail_texture("shade.png", 0, 0);
        s = {1, -1, 5.0f * size, 0.001f, 10.0f * size};
        break;
    case 4:
        fireTexture = load_fire_texture();
        smokeTexture = load_volume("smoke_black.dds");
        s = styleFlag ? Sampling{0, 50, 50.0f * 0.2f, 0.2f, -1.0f} : Sampling{2, -1, 3.3f * size, 0.08f, 3.5f * size};
        break;
    case 5:
        fireTexture = load_volume("fire02.dds");
        smokeTexture = load_volume("smoke_white.dds");
        shadeTexture = load_contrail_texture("shade.png", 0, 0);
        s = {2, -1, 5.0f * size, 0.001f, 10.0f * size};
        break;
    default:
        break;
    }
    samplingMode = s.mode;
    maxPositions = s.positions;
    maxAge = s.age;
    spacing = s.spacing;
    segmentLength = s.segment;
    // The test uses the raw extent, because contrailSize never falls below 0.3. Halving the size
    // here leaves maxAge and segmentLength as computed from the full size.
    if (contrailType == 2 && extent < 0.1f) {
        spacing = 0.18f;
        contrailSize *= 0.5f;
        smallSource = true;
    }
    alpha = 1.0f;
}

dvFastSmokeContrail::~dvFastSmokeContrail()
{
    release_contrail_texture(fireTexture);
    release_contrail_texture(smokeTexture);
    release_contrail_texture(shadeTexture);
}

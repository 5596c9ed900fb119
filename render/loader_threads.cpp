/*
 * Loads models and textures on two background threads and passes the textures to the main thread,
 * which makes the device objects. The preload thread reads the queued models and then decodes a
 * fixed list of effect textures; the stream thread decodes requests from streamQueue.
 * takeLoadedTextures uploads the decoded pictures in steps, and spent uploads go back to the
 * stream thread to be destroyed. model_list_lock guards the model lists and preload_decoded, while
 * streamLock guards the stream lists. stopLoaderThreads joins both threads before it frees what
 * they share.
 */
#include "render/loader_threads.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "platform/gpu/device_types.h"
#include "platform/sys/file_search.h"
#include "render/engine_log.h"
#include "render/gfx_d3d.h"
#include "render/host_services.h"
#include "render/texture_prefetch.h"
#include "render/texture_upload.h"

namespace gpu = platform::gpu;

std::string model_folder;
std::vector<ModelPreloadEntry> model_preload_queue;
std::vector<dvModel*> model_registry;
std::vector<int> preloaded_textures;
std::vector<PreloadedTexture> preload_decoded;
platform::CriticalSection model_list_lock;
// Signalled after each request the stream thread has dealt with; startLoaderThreads waits on it
// for the queue to run empty.
std::unique_ptr<platform::Semaphore> empty_stream_semaphore;
std::thread preload_thread;
std::thread stream_thread;
// Set when the preload thread has finished, and also by stopLoaderThreads to make it finish early,
// so it does not prove that everything was loaded.
std::atomic<bool> preload_done{false};
std::atomic<bool> models_preloaded{false};
std::atomic<bool> stream_stop{false};
// Filled before the threads start and read by both of them without a lock, so it must not change
// while they run.
TextureDeviceInfo preload_device_info;

namespace {

constexpr int reserved_table_slots = 2048;
constexpr size_t model_base_name_limit = 255;

// The length of the file name's base name.
size_t model_base_length(const char* fileName)
{
    // The first dot ends the name, not the last: "tank.b.3D" gives 4. A folder in front is not
    // removed.
    size_t length = 0;
    while (length < model_base_name_limit && fileName[length] != '\0' && fileName[length] != '.')
        ++length;
    return length;
}
constexpr int32_t stream_semaphore_maximum = 0x7fffffff;

// Numbers start at 1: "fire%02d.dds" with a count of 4 adds fire01.dds to fire04.dds. The pattern
// must take exactly one int.
void add_preload(std::vector<TextureRequest>& list, const char* pattern, int count, uint32_t format, uint32_t flags)
{
    for (int i = 1; i <= count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, i);
        list.push_back({name, format, flags, 0, 0});
    }
}

// Reads every model of the queue in order, signalling its waiters; false when told to stop. A
// file is read without the lock, which the main thread takes every frame for the preloaded
// textures and at every model it makes: only this thread removes entries, so the front stays.
bool read_queued_models()
{
    for (;;) {
        model_list_lock.enter();
        if (model_preload_queue.empty()) {
            model_list_lock.leave();
            return true;
        }
        // Copied, because a reference into the vector would dangle if the queue grew while the
        // lock is released.
        const std::string name = model_preload_queue.front().name;
        model_list_lock.leave();
        dvModel* const model = host_services.read_model_file((model_folder + name).c_str());
        model_list_lock.enter();
        if (model != nullptr)
            model_registry.push_back(model);
        // Fetched after the read, not with the name, because waitForModel may have added an event
        // in the meantime. The model is already in the registry when the event is set, and a
        // failed read sets it too, so no waiter is left hanging.
        const std::shared_ptr<platform::Event> event = std::move(model_preload_queue.front().event);
        model_preload_queue.erase(model_preload_queue.begin());
        if (event != nullptr)
            event->set();
        model_list_lock.leave();
        std::this_thread::yield();
        // Checked between files, so a stop waits for one read at most; stopLoaderThreads signals
        // the waiters of the remaining entries.
        if (preload_done)
            return false;
    }
}

// The first preloaded texture waiting for its device object, taken off the list.
std::optional<PreloadedTexture> take_preloaded_texture()
{
    model_list_lock.enter();
    std::optional<PreloadedTexture> item;
    if (!preload_decoded.empty()) {
        item = std::move(preload_decoded.front());
        preload_decoded.erase(preload_decoded.begin());
    }
    model_list_lock.leave();
    return item;
}

// Each upload is destroyed outside the lock, which the main thread takes every frame.
void let_go_of_spent_uploads(GfxD3D& gfx)
{
    for (;;) {
        gfx.streamLock.enter();
        if (gfx.spentUploads.empty()) {
            gfx.streamLock.leave();
            return;
        }
        // Taking the last element means no other has to move.
        const std::unique_ptr<TextureInFlight> spent = std::move(gfx.spentUploads.back());
        gfx.spentUploads.pop_back();
        gfx.streamLock.leave();
    }
}

}  // namespace

// Gives one spelling for names that model_base_names_equal treats as the same: "tank.3D" and
// "Tank.3D" both become "TANK".
std::string model_base_name(const char* fileName)
{
    std::string name(fileName, model_base_length(fileName));
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

bool model_base_names_equal(const char* a, const char* b)
{
    const size_t length = model_base_length(a);
    // Comparing the lengths first keeps "tank" and "tank2" apart, since the comparison after it
    // looks at no more than length characters.
    return length == model_base_length(b) && strncasecmp(a, b, length) == 0;
}

// Built once, on the first call, and shared afterwards; C++ makes this initialization safe between
// threads. The list holds 20 requests: 17 numbered ones and 3 single ones.
const std::vector<TextureRequest>& preload_texture_list()
{
    static const std::vector<TextureRequest> list = [] {
        std::vector<TextureRequest> out;
        const uint32_t volume = TEX_PINNED | TEX_VOLUME;
        add_preload(out, "explosion%02d.dds", 6, gpu::fmt_dxt2, volume);
        add_preload(out, "sparks%02d.dds", 2, gpu::fmt_dxt2, volume);
        add_preload(out, "shockwave%02d.dds", 5, gpu::fmt_dxt2, TEX_PINNED);
        add_preload(out, "fire%02d.dds", 4, gpu::fmt_dxt2, volume);
        out.push_back({"smoke_white.dds", gpu::fmt_dxt2, volume, 0, 0});
        out.push_back({"smoke_black.dds", gpu::fmt_dxt2, volume, 0, 0});
        out.push_back({"shade.png", 0, TEX_PINNED, 0, 0});
        return out;
    }();
    return list;
}

void texture_preload_thread()
{
    // The folder is listed under the lock, so waitForModel cannot see a half-filled queue. The
    // entries start without an event; one is made when somebody waits.
    model_list_lock.enter();
    const bool readBefore = !model_registry.empty();
    if (!readBefore) {
        for (const std::string& name : platform::find_files(model_folder, "*.3D"))
            model_preload_queue.push_back({name, nullptr});
    }
    model_list_lock.leave();
    if (readBefore || !read_queued_models())
        return;
    models_preloaded = true;
    model_list_lock.enter();
    const bool texturesBefore = !preloaded_textures.empty() || !preload_decoded.empty();
    model_list_lock.leave();
    if (!texturesBefore) {
        for (const TextureRequest& request : preload_texture_list()) {
            if (preload_done)
                return;
            // Decoding is the slow part and runs without the lock. A failed result is queued as
            // well, and startNextUpload decides what to do with it.
            PreloadedTexture item{request, decode_texture_file(request, preload_device_info)};
            model_list_lock.enter();
            preload_decoded.push_back(std::move(item));
            model_list_lock.leave();
            std::this_thread::yield();
        }
    }
    preload_done = true;
}

// Each release of streamSemaphore allows one pass. Spent uploads and the stop signal release it
// too, so a pass may find no request to decode.
void texture_stream_thread(GfxD3D* gfx)
{
    while (!stream_stop) {
        gfx->streamSemaphore->wait();
        if (stream_stop)
            return;
        let_go_of_spent_uploads(*gfx);
        gfx->streamLock.enter();
        const bool work = !gfx->streamQueue.empty();
        // The request is copied but stays in the queue while its file is decoded. That lets
        // dropStreamRequest cancel it and keeps a waiting startLoaderThreads from taking the queue
        // for empty too soon.
        const StreamRequest next = work ? gfx->streamQueue.front() : StreamRequest{};
        gfx->streamLock.leave();
        if (!work)
            continue;
        StreamedTexture done{next.handle, next.serial, decode_texture_file(next.request, preload_device_info)};
        gfx->streamLock.enter();
        // The entry may have left the table while its file was read: its request is gone then.
        auto& queue = gfx->streamQueue;
        // The serial is compared as well as the handle, because the handle alone could by now
        // stand for another request. The request leaves one list and its result enters the other
        // under the same lock, so an empty queue means the results are ready to be taken.
        const auto found = std::find_if(queue.begin(), queue.end(),
            [&next](const StreamRequest& r) { return r.handle == next.handle && r.serial == next.serial; });
        if (found != queue.end()) {
            queue.erase(found);
            gfx->streamedTextures.push_back(std::move(done));
        }
        gfx->streamLock.leave();
        empty_stream_semaphore->release(1);
        std::this_thread::yield();
    }
}

void GfxD3D::startLoaderThreads(const char* folder, bool wait)
{
    if (wait && empty_stream_semaphore != nullptr) {
        // A signal says that one request is finished, not that the queue is empty, so the queue is
        // looked at again after each wait.
        for (;;) {
            streamLock.enter();
            const bool empty = streamQueue.empty();
            streamLock.leave();
            if (empty)
                break;
            empty_stream_semaphore->wait();
        }
        takeLoadedTextures(stream_budget_unlimited);
    }
    if (preload_done)
        return;
    // A later call starts nothing new: it waits for the preload thread to end and uploads what is
    // ready.
    if (preload_thread.joinable()) {
        preload_thread.join();
        takeLoadedTextures(stream_budget_unlimited);
        return;
    }
    model_folder = folder != nullptr ? folder : "";
    // Turns "models" into "models/" so that file names can be appended. An empty folder stays
    // empty, as a lone slash would mean the root.
    if (!model_folder.empty() && model_folder.back() != '/' && model_folder.back() != '\\')
        model_folder += '/';
    textures.reserve(reserved_table_slots);
    vertexBuffers.reserve(reserved_table_slots);
    indexBuffers.reserve(reserved_table_slots);
    // The device description and both semaphores must be in place before the threads are created,
    // because the threads use them without checking.
    preload_device_info = texture_device_info(*this);
    streamSemaphore = std::make_unique<platform::Semaphore>(0, stream_semaphore_maximum);
    empty_stream_semaphore = std::make_unique<platform::Semaphore>(0, 1);
    stream_stop = false;
    stream_thread = std::thread(texture_stream_thread, this);
    preload_thread = std::thread(texture_preload_thread);
}

// Also works when the threads were never started: the semaphores are then null and the threads not
// joinable.
void GfxD3D::stopLoaderThreads()
{
    drop_prefetched_pictures();
    uploading.reset();
    // Both flags are set before the semaphore is released; otherwise the stream thread could wake,
    // see no stop and go back to sleep, and the join would not return.
    preload_done = true;
    stream_stop = true;
    if (streamSemaphore != nullptr)
        streamSemaphore->release(1);
    if (preload_thread.joinable())
        preload_thread.join();
    if (stream_thread.joinable())
        stream_thread.join();
    // The stream thread has ended, so its list needs no lock and the semaphores it used can go.
    spentUploads.clear();
    streamSemaphore.reset();
    empty_stream_semaphore.reset();
    model_list_lock.enter();
    // Models still in the queue will not be read any more, so their waiters are released here.
    // Each waiter shares ownership of its event, which therefore outlives the entry.
    for (ModelPreloadEntry& entry : model_preload_queue) {
        if (entry.event != nullptr)
            entry.event->set();
    }
    model_preload_queue.clear();
    for (dvModel* model : model_registry)
        host_services.free_model(model);
    model_registry.clear();
    models_preloaded = false;
    preload_decoded.clear();
    model_list_lock.leave();
    for (const int texture : preloaded_textures)
        releaseTexture(texture);
    preloaded_textures.clear();
}

// Blocks until the preload thread has dealt with the named model, whether or not the read
// succeeded. A name that is not in the queue returns at once.
void GfxD3D::waitForModel(const char* fileName)
{
    if (preload_done || fileName == nullptr)
        return;
    std::shared_ptr<platform::Event> event;
    model_list_lock.enter();
    const auto found = std::find_if(model_preload_queue.begin(), model_preload_queue.end(),
        [fileName](const ModelPreloadEntry& entry) { return model_base_names_equal(entry.name.c_str(), fileName); });
    if (found != model_preload_queue.end()) {
        // The first waiter makes the event and later ones for the same model share it.
        if (found->event == nullptr)
            found->event = std::make_shared<platform::Event>(true, false);
        event = found->event;
    }
    model_list_lock.leave();
    // Waits outside the lock, because read_queued_models needs the lock to set the event.
    if (event != nullptr)
        event->wait();
}

// A texture can be in the current upload, in the queue or among the decoded results, and is
// removed from each. If its file is being decoded right now, the missing queue entry makes the
// stream thread discard the result.
void GfxD3D::dropStreamRequest(int texture)
{
    if (uploading != nullptr && uploading->handle == texture)
        uploading.reset();
    streamLock.enter();
    std::erase_if(streamQueue, [texture](const StreamRequest& r) { return r.handle == texture; });
    std::erase_if(streamedTextures, [texture](const StreamedTexture& t) { return t.handle == texture; });
    streamLock.leave();
}

// One band of one texture at a time, so that the budget is checked between bands and a frame
// allocates no list of them; the preloaded effect textures share the budget with the streamed ones.
// A frame does not wait while the device makes a large texture's storage: a later frame fills it.
void GfxD3D::takeLoadedTextures(StreamClock::duration budget)
{
    StreamBudget time(budget, longestStreamStep);
    while (time.allows()) {
        if (uploading == nullptr && !startNextUpload())
            break;
        // startNextUpload also returns true when it used up an item without starting an upload, so
        // the loop goes on to the next one.
        if (uploading == nullptr)
            continue;
        if (budget != stream_budget_unlimited && uploading->upload.waitingForStorage())
            break;
        if (uploading->upload.step(*device))
            finishUpload();
    }
    longestStreamStep = time.longestStep();
}

std::optional<StreamedTexture> GfxD3D::takeStreamedTexture()
{
    streamLock.enter();
    std::optional<StreamedTexture> done;
    if (!streamedTextures.empty()) {
        done = std::move(streamedTextures.front());
        streamedTextures.erase(streamedTextures.begin());
    }
    streamLock.leave();
    return done;
}

// Streamed textures go before preloaded ones. False means that neither list had an item.
bool GfxD3D::startNextUpload()
{
    if (std::optional<StreamedTexture> streamed = takeStreamedTexture()) {
        const TextureEntry* entry = entryAt(streamed->handle);
        // The result is dropped if the entry has gone, now has another serial or already has an
        // object.
        if (entry != nullptr && entry->serial == streamed->serial && entry->object == nullptr && device != nullptr) {
            uploading = std::make_unique<TextureInFlight>(streamed->handle, streamed->serial, TextureRequest{},
                std::move(streamed->decoded));
        }
        return true;
    }
    std::optional<PreloadedTexture> preloaded = take_preloaded_texture();
    if (!preloaded)
        return false;
    const TextureRequest& request = preloaded->request;
    const int handle = findTexture(request.name.c_str(), false, 0, 0, request.flags);
    if (TextureEntry* entry = entryAt(handle)) {
        ensureLoaded(entry);
        // The texture is already in the table, so it is not uploaded again. The added reference is
        // given back when stopLoaderThreads releases the handle.
        ++entry->references;
        preloaded_textures.push_back(handle);
    } else if (preloaded->decoded.result != gpu::err_not_found && device != nullptr) {
        // The handle -1 marks a texture without a table entry; placeUploadedObject makes the entry
        // once the object exists. A file that was not found is dropped before this.
        uploading = std::make_unique<TextureInFlight>(-1, 0, request, std::move(preloaded->decoded));
    }
    return true;
}

void GfxD3D::finishUpload()
{
    // Emptied first, so that takeLoadedTextures can start the next upload.
    std::unique_ptr<TextureInFlight> done = std::move(uploading);
    placeUploadedObject(*done);
    letGoOfUpload(std::move(done));
}

void GfxD3D::placeUploadedObject(TextureInFlight& done)
{
    // From here the object belongs to this function, which must either store it in the table or
    // release it.
    gpu::Resource* const object = done.upload.take();
    if (done.handle < 0) {
        const int handle = object != nullptr ? addFileTexture(done.request, object) : -1;
        if (handle >= 0)
            preloaded_textures.push_back(handle);
        return;
    }
    TextureEntry* entry = entryAt(done.handle);
    // Checked again, since an upload can spread over several frames and the entry may have changed
    // since startNextUpload looked.
    if (entry == nullptr || entry->serial != done.serial || entry->object != nullptr) {
        if (object != nullptr)
            object->release();
        return;
    }
    entry->object = object;
    // Tried counts as loaded, so a missing file is not queued again at every bind.
    entry->loaded = true;
    entry->lastUse = gfx_frame_time;
}

void GfxD3D::letGoOfUpload(std::unique_ptr<TextureInFlight> done)
{
    // Without the streaming thread (it has stopped, or never started) it goes here.
    if (!stream_thread.joinable() || stream_stop)
        return;
    streamLock.enter();
    spentUploads.push_back(std::move(done));
    streamLock.leave();
    // Signalled after the upload is in the list, so the thread finds it when it wakes.
    streamSemaphore->release(1);
}

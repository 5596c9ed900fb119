// The renderer's two worker threads: the preload thread reads every model file of the model
// folder and decodes the effect textures; the streaming thread decodes deferred textures when
// they are first used. Workers only read and decode into memory; the main thread makes the
// device objects (GfxD3D::takeLoadedTextures), since the device has one GL context.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/sync.h"
#include "render/texture_files.h"

class GfxD3D;
class dvModel;

// A model file still to be read, and the event its waiters share (null until one waits).
struct ModelPreloadEntry {
    std::string name;
    std::shared_ptr<platform::Event> event;
};

// An effect texture the preload thread decoded, waiting for the main thread.
struct PreloadedTexture {
    TextureRequest request;
    DecodedTexture decoded;
};

// The effect textures the preload thread loads and keeps, in order.
const std::vector<TextureRequest>& preload_texture_list();

extern std::string model_folder;
extern std::vector<ModelPreloadEntry> model_preload_queue;
extern std::vector<dvModel*> model_registry;  // owned; freed with model_free
extern std::vector<int> preloaded_textures;
// Decoded by the preload thread, guarded by model_list_lock.
extern std::vector<PreloadedTexture> preload_decoded;
extern platform::CriticalSection model_list_lock;
extern std::unique_ptr<platform::Semaphore> empty_stream_semaphore;
extern std::thread preload_thread;
extern std::thread stream_thread;
extern std::atomic<bool> preload_done;
// Set once the preload thread has read every model file of the folder; cleared with the models.
extern std::atomic<bool> models_preloaded;
extern std::atomic<bool> stream_stop;
// What the device accepts, read on the main thread when the threads start.
extern TextureDeviceInfo preload_device_info;

// A model's name: its file name up to the first '.', in upper case, at most 255 characters.
std::string model_base_name(const char* fileName);
// The two file names name the same model: their base names are equal.
bool model_base_names_equal(const char* a, const char* b);

void texture_preload_thread();
void texture_stream_thread(GfxD3D* gfx);

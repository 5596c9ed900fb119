#include "render/texture_prefetch.h"

#include <future>
#include <system_error>
#include <utility>
#include <vector>

namespace {

struct PrefetchedPicture {
    std::string key;
    std::future<StoredPicture> picture;
};

// Names compare as the file layer's do, without regard to case.
std::string prefetch_key(const std::string& name)
{
    std::string key = name;
    for (char& c : key) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

// A function-local list is made after the file layer's name index and so destroyed before it: a
// program ending while a thread still reads waits for that thread here (a future of std::async
// waits in its destructor) while the index is still there.
std::vector<PrefetchedPicture>& prefetched_pictures()
{
    static std::vector<PrefetchedPicture> list;
    return list;
}

}  // namespace

void prefetch_picture_file(const std::string& name)
{
    std::string key = prefetch_key(name);
    for (const PrefetchedPicture& entry : prefetched_pictures()) {
        if (entry.key == key)
            return;
    }
    try {
        std::future<StoredPicture> picture = std::async(std::launch::async, read_picture_file, name);
        prefetched_pictures().push_back({std::move(key), std::move(picture)});
    } catch (const std::system_error&) {
        // No thread to be had: the load reads the file itself.
    }
}

std::optional<StoredPicture> take_prefetched_picture(const std::string& name)
{
    std::vector<PrefetchedPicture>& list = prefetched_pictures();
    if (list.empty())
        return std::nullopt;
    const std::string key = prefetch_key(name);
    for (auto entry = list.begin(); entry != list.end(); ++entry) {
        if (entry->key != key)
            continue;
        StoredPicture picture = entry->picture.get();
        list.erase(entry);
        return picture;
    }
    return std::nullopt;
}

void drop_prefetched_pictures()
{
    prefetched_pictures().clear();
}

#include "core/file_layer.h"

#include <physfs.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "core/diagnostics.h"

// Stored names have any case while requests are upper-cased, so the layer does not let PhysicsFS
// search by name: at start-up it walks the tree once and maps every upper-cased bare name to the
// one stored file that the search order selects. PhysicsFS then opens that file by its exact
// virtual path. The working directory is mounted at one mount point and every archive at its own,
// so an open costs the same whatever the size of the tree.

namespace {

namespace fs = std::filesystem;

constexpr const char* tree_mount_point = "d";
constexpr const char* archive_mount_prefix = "z/";
constexpr std::string_view archive_extension = ".zip";
constexpr std::size_t find_pattern_limit = 259;
constexpr PHYSFS_uint64 read_buffer_size = 128;

struct DirectoryRoot {
    std::string virtual_path;         // below the tree mount point, no trailing '/'
    std::vector<std::string> files;   // stored names, sorted
};

struct ArchiveRoot {
    std::string virtual_path;         // the archive's mount point
    std::vector<std::string> files;   // stored names at the archive's root, sorted
};

// Filled by fsmgr_init and not changed until fsmgr_shutdown, so loader threads may read it freely.
struct NameIndex {
    std::unordered_map<std::string, std::string> path_by_name;  // upper-cased name -> virtual path
    std::vector<std::string> root_names;                        // lower-cased, sorted, unique
};

NameIndex bare_name_index;
// The directory the layer was started on, for the names it cannot find.
std::string data_root_text;

// The wildcard search: main thread only.
std::string find_pattern;
bool find_started = false;
std::size_t find_cursor = 0;
std::string find_result;

std::string upper_case(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

std::string lower_case(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

bool is_archive_name(std::string_view name)
{
    return name.size() >= archive_extension.size()
        && lower_case(name.substr(name.size() - archive_extension.size())) == archive_extension;
}

// PhysicsFS refuses these characters in a path, so such a name could never be opened.
bool is_openable_name(std::string_view name)
{
    return !name.empty() && name.find_first_of("\\:") == std::string_view::npos
        && name != "." && name != "..";
}

std::string join_virtual(std::string_view parent, std::string_view name)
{
    std::string result(parent);
    result += '/';
    result += name;
    return result;
}

// The entry's own type, a link not followed, from what the directory read gave where it can:
// a stat per entry made most of the cost of the start-up's walk.
fs::file_type own_type(const fs::directory_entry& entry, std::error_code& error)
{
    if (entry.is_symlink(error))
        return fs::file_type::symlink;
    if (entry.is_directory(error))
        return fs::file_type::directory;
    return entry.is_regular_file(error) ? fs::file_type::regular : fs::file_type::unknown;
}

class TreeWalker {
public:
    explicit TreeWalker(fs::path base) : base_(std::move(base)) {}

    // Depth first, parent before children, children in name order; every archive of a directory
    // is mounted after those of its subdirectories.
    void walk(const fs::path& relative, const std::string& virtual_path)
    {
        std::vector<std::string> subdirectories;
        std::vector<std::string> archives;
        DirectoryRoot root{virtual_path, {}};
        std::error_code error;
        for (fs::directory_iterator it(base_ / relative, error), end; !error && it != end; it.increment(error))
        {
            const std::string name = it->path().filename().string();
            const fs::file_type type = own_type(*it, error);
            if (error || !is_openable_name(name))
            {
                error.clear();
                continue;
            }
            if (type == fs::file_type::directory)
            {
                root_names_.push_back(lower_case(name));
                if (name.front() != '.')
                    subdirectories.push_back(name);
            }
            else if (type == fs::file_type::regular)
            {
                root_names_.push_back(lower_case(name));
                root.files.push_back(name);
                if (is_archive_name(name))
                    archives.push_back(name);
            }
        }
        std::sort(root.files.begin(), root.files.end());
        std::sort(subdirectories.begin(), subdirectories.end());
        std::sort(archives.begin(), archives.end());
        directories_.push_back(std::move(root));

        for (const std::string& sub : subdirectories)
            walk(relative / sub, join_virtual(virtual_path, sub));
        for (const std::string& archive : archives)
            mount_archive(base_ / relative / archive);
    }

    // Directories are searched in the reverse of their visiting order (the working directory last),
    // then archives in the order they were mounted; the first root holding a name supplies it.
    NameIndex build_index()
    {
        NameIndex index;
        for (auto root = directories_.rbegin(); root != directories_.rend(); ++root)
            add_root(index, root->virtual_path, root->files);
        for (const ArchiveRoot& root : archives_)
            add_root(index, root.virtual_path, root.files);
        std::sort(root_names_.begin(), root_names_.end());
        root_names_.erase(std::unique(root_names_.begin(), root_names_.end()), root_names_.end());
        index.root_names = std::move(root_names_);
        return index;
    }

private:
    void mount_archive(const fs::path& real_path)
    {
        const std::string mount_point = archive_mount_prefix + std::to_string(archives_.size());
        // An archive that cannot be opened is left out.
        if (PHYSFS_mount(real_path.c_str(), mount_point.c_str(), 1) == 0)
            return;
        ArchiveRoot root{mount_point, {}};
        std::vector<std::string> names;
        PHYSFS_enumerate(mount_point.c_str(), collect_name, &names);
        for (const std::string& name : names)
        {
            PHYSFS_Stat stat{};
            if (!is_openable_name(name) || PHYSFS_stat(join_virtual(mount_point, name).c_str(), &stat) == 0)
                continue;
            if (stat.filetype == PHYSFS_FILETYPE_REGULAR)
                root.files.push_back(name);
            if (stat.filetype == PHYSFS_FILETYPE_REGULAR || stat.filetype == PHYSFS_FILETYPE_DIRECTORY)
                root_names_.push_back(lower_case(name));
        }
        std::sort(root.files.begin(), root.files.end());
        archives_.push_back(std::move(root));
    }

    static PHYSFS_EnumerateCallbackResult collect_name(void* data, const char* origdir, const char* name)
    {
        static_cast<std::vector<std::string>*>(data)->emplace_back(name);
        return PHYSFS_ENUM_OK;
    }

    static void add_root(NameIndex& index, const std::string& virtual_path, const std::vector<std::string>& files)
    {
        for (const std::string& name : files)
            index.path_by_name.try_emplace(upper_case(name), join_virtual(virtual_path, name));
    }

    fs::path base_;
    std::vector<DirectoryRoot> directories_;
    std::vector<ArchiveRoot> archives_;
    std::vector<std::string> root_names_;
};

const std::string* find_virtual_path(const std::string& upper_name)
{
    const auto found = bare_name_index.path_by_name.find(upper_name);
    return found == bare_name_index.path_by_name.end() ? nullptr : &found->second;
}

// The archive library started on one directory, and that directory's name index.
struct StartedLayer {
    fs::path base;                   // empty when the current directory could not be read
    std::optional<NameIndex> index;  // none when the library or the directory's mount failed
};

StartedLayer start_layer(fs::path base)
{
    StartedLayer layer{std::move(base), std::nullopt};
    if (PHYSFS_init(nullptr) == 0 || layer.base.empty()
        || PHYSFS_mount(layer.base.c_str(), tree_mount_point, 1) == 0)
        return layer;
    TreeWalker walker(layer.base);
    walker.walk(fs::path(), tree_mount_point);
    layer.index = walker.build_index();
    return layer;
}

fs::path current_directory()
{
    std::error_code error;
    fs::path base = fs::current_path(error);
    return error ? fs::path() : base;
}

// Started by fsmgr_prefetch, taken by the next fsmgr_init or fsmgr_shutdown.
std::future<StartedLayer> prefetched_layer;

// The prefetched layer when it was started on this directory, else one started here.
StartedLayer layer_for(const fs::path& base)
{
    if (prefetched_layer.valid()) {
        StartedLayer prefetched = prefetched_layer.get();
        if (prefetched.base == base)
            return prefetched;
    }
    if (PHYSFS_isInit() != 0)
        fsmgr_shutdown();
    return start_layer(base);
}

}  // namespace

void fsmgr_prefetch()
{
    if (prefetched_layer.valid() || PHYSFS_isInit() != 0)
        return;
    prefetched_layer = std::async(std::launch::async, start_layer, current_directory());
}

bool fsmgr_init()
{
    StartedLayer layer = layer_for(current_directory());
    if (!layer.index)
        return false;
    bare_name_index = std::move(*layer.index);
    data_root_text = layer.base.string() + " and its archives: ";
    find_started = false;
    return true;
}

void fsmgr_shutdown()
{
    if (prefetched_layer.valid())
        prefetched_layer.get();
    if (PHYSFS_isInit() != 0)
        PHYSFS_deinit();
    bare_name_index = NameIndex{};
    find_pattern.clear();
    find_pattern.shrink_to_fit();
    find_result.clear();
    find_result.shrink_to_fit();
    find_started = false;
}

bool fsmgr_exists(std::string_view name)
{
    return find_virtual_path(upper_case(name)) != nullptr;
}

const char* fsmgr_find_first(std::string_view pattern)
{
    find_pattern = lower_case(pattern.substr(0, std::min(pattern.size(), find_pattern_limit)));
    find_started = true;
    find_cursor = 0;
    return fsmgr_find_next();
}

// The root names never change while the layer is up, so the search resumes where it stopped
// instead of counting past the matches already returned.
const char* fsmgr_find_next()
{
    find_result.clear();
    if (!find_started)
        return nullptr;
    const std::vector<std::string>& names = bare_name_index.root_names;
    while (find_cursor < names.size())
    {
        const std::string& name = names[find_cursor++];
        if (wildcard_match(find_pattern, name) == 0)
        {
            find_result = upper_case(name);
            return find_result.c_str();
        }
    }
    return nullptr;
}

int wildcard_match(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star_pattern = std::string_view::npos;  // pattern position after the last '*'
    std::size_t star_name = 0;                          // where that star's run began in the name
    while (n < name.size())
    {
        if (p < pattern.size() && pattern[p] == '*')
        {
            star_pattern = ++p;
            star_name = n;
        }
        else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n]))
        {
            ++p;
            ++n;
        }
        else if (star_pattern != std::string_view::npos)
        {
            p = star_pattern;
            n = ++star_name;
        }
        else
        {
            return -1;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size() ? 0 : static_cast<unsigned char>(pattern[p]);
}

VfsFile::VfsFile(std::string_view name)
{
    if (name.empty())
        return;
    name_ = upper_case(name);
    const std::string* path = find_virtual_path(name_);
    if (path == nullptr) {
        // A file left out of the data is named with where it was looked for, whatever the caller
        // then does.
        debug_log_name_once("File not found below ", data_root_text.c_str(), name_.c_str());
        return;
    }
    handle_ = PHYSFS_openRead(path->c_str());
    if (handle_ != nullptr)
        PHYSFS_setBuffer(handle_, read_buffer_size);
}

VfsFile::~VfsFile()
{
    if (handle_ != nullptr)
        PHYSFS_close(handle_);
}

std::int64_t VfsFile::length() const
{
    return handle_ == nullptr ? -1 : PHYSFS_fileLength(handle_);
}

bool VfsFile::read(void* destination, std::size_t count, std::int64_t offset)
{
    if (handle_ == nullptr || offset < 0)
        return false;
    if (PHYSFS_seek(handle_, static_cast<PHYSFS_uint64>(offset)) == 0)
        return false;
    if (count <= read_buffer_size)
        return PHYSFS_readBytes(handle_, destination, count) == static_cast<PHYSFS_sint64>(count);
    // Through the small buffer a large read would be refilled 128 bytes at a time, a system call
    // each: it goes to the file in one piece instead.
    PHYSFS_setBuffer(handle_, 0);
    const bool whole = PHYSFS_readBytes(handle_, destination, count) == static_cast<PHYSFS_sint64>(count);
    PHYSFS_setBuffer(handle_, read_buffer_size);
    return whole;
}

std::optional<std::span<const std::uint8_t>> VfsFile::readAll()
{
    if (contents_read_)
        return std::span<const std::uint8_t>(contents_.get(), contents_size_);
    const std::int64_t size = length();
    if (size < 0)
        return std::nullopt;
    contents_size_ = static_cast<std::size_t>(size);
    contents_ = std::make_unique_for_overwrite<std::uint8_t[]>(contents_size_);
    if (!read(contents_.get(), contents_size_, 0))
    {
        contents_.reset();
        contents_size_ = 0;
        return std::nullopt;
    }
    contents_read_ = true;
    return std::span<const std::uint8_t>(contents_.get(), contents_size_);
}

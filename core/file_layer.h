// The file layer: every data file is opened by its bare name, wherever it lies in the data tree
// (the working directory, any directory below it, or a ZIP archive found there).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct PHYSFS_File;

// Builds the search path and the name index from the current directory. Call once, before any
// thread opens files. False when the archive library could not start (every open then fails).
bool fsmgr_init();

// Starts fsmgr_init's work for the current directory on a thread of its own, so that the walk
// overlaps what the program does meanwhile; fsmgr_init takes the result when the current
// directory is still the one walked, and walks again otherwise. Nothing may use the layer or the
// archive library until fsmgr_init.
void fsmgr_prefetch();

// Closes the layer; no VfsFile may be open.
void fsmgr_shutdown();

// True when a data file of that name (compared in upper case) is in the search path.
bool fsmgr_exists(std::string_view name);

// Starts a wildcard search over the names at the root of the search path (only the first 259
// characters of the pattern count) and returns the first match, upper-cased, or null.
// Main thread only; the text stays valid until the next find call or shutdown.
const char* fsmgr_find_first(std::string_view pattern);

// The next match of the current search, upper-cased, or null when there is none.
const char* fsmgr_find_next();

// 0 when the name matches the pattern ("*" any run, "?" one character), non-zero otherwise.
int wildcard_match(std::string_view pattern, std::string_view name);

// One data file opened by bare name; closed when it was not found. A single object is used by
// one thread; different objects may be opened and read on several threads.
class VfsFile {
public:
    explicit VfsFile(std::string_view name);
    ~VfsFile();
    VfsFile(const VfsFile&) = delete;
    VfsFile& operator=(const VfsFile&) = delete;

    bool isOpen() const { return handle_ != nullptr; }

    // The requested name in upper case ("" for an empty request).
    const std::string& name() const { return name_; }

    // Size in bytes; -1 when closed.
    std::int64_t length() const;

    // Reads exactly count bytes from the absolute offset. False when closed or when fewer bytes
    // could be read; the destination is untouched when closed.
    bool read(void* destination, std::size_t count, std::int64_t offset);

    // The whole file in a buffer owned by this object; none when closed or on a short read.
    std::optional<std::span<const std::uint8_t>> readAll();

private:
    std::string name_;
    PHYSFS_File* handle_ = nullptr;
    std::unique_ptr<std::uint8_t[]> contents_;  // left unfilled until the read writes it
    std::size_t contents_size_ = 0;
    bool contents_read_ = false;
};

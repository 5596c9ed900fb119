// Files the game writes for the player (world saves, profiles, slots): a new file takes the old
// one's place only once it is whole on disk, so a full disk or a crash never costs the old one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

// The call every write of these files goes through; tests put a failing one in its place.
using file_write_call = ssize_t (*)(int fd, const void* data, size_t size);

// Null for the system's write. While the file named by the environment variable
// DEEPFIELD_WRITE_FAULT_FILE exists, the system's write fails as on a full disk.
extern file_write_call file_write_hook;

// Writes the bytes to path + ".tmp" with every write checked, syncs and closes it and renames
// it over path. On any failure the temporary file is removed, the file at path stays as it was,
// the failure goes to the debug log and standard error, and the answer is false.
bool file_replace(const std::string& path, std::span<const uint8_t> bytes);
bool file_replace(const std::string& path, std::string_view bytes);

// Appends the bytes to the file at path (made when missing) with every write checked. On any
// failure the file is cut back to its old length, so it stays as it was, and the answer is false.
bool file_append(const std::string& path, std::string_view bytes);

// Says once per folder, on standard error and in the debug log, that the data folder cannot be
// written.
void report_unwritable_data_folder(const std::string& folder, int error);

// Reports the folder when the process may not write into it.
void check_data_folder_writable(const std::string& folder);

#include "core/file_replace.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "core/diagnostics.h"
#include "core/working_dir.h"

file_write_call file_write_hook = nullptr;

namespace {

// The folder already reported: a data folder is reported once, however many saves fail in it.
std::string data_folder_reported;

// A save problem goes to the debug log and to standard error, which a read-only data folder
// leaves as the one place the player can read it.
[[gnu::format(printf, 1, 2)]] void file_report(const char* format, ...)
{
    va_list arguments;
    if (debug_log != nullptr) {
        va_start(arguments, format);
        std::vfprintf(debug_log, format, arguments);
        va_end(arguments);
    }
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
}

// Lets a test of the whole program fill the disk at the moment it chooses.
bool write_fault_armed()
{
    const char* const marker = std::getenv("DEEPFIELD_WRITE_FAULT_FILE");
    return marker != nullptr && marker[0] != '\0' && ::access(marker, F_OK) == 0;
}

ssize_t file_write_system(int fd, const void* data, size_t size)
{
    if (write_fault_armed()) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, data, size);
}

bool file_write_all(int fd, std::span<const uint8_t> bytes)
{
    const file_write_call write_call = file_write_hook != nullptr ? file_write_hook : file_write_system;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write_call(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

// The close is checked too: a file system may report a failed write only then.
bool file_write_temporary(const std::string& temporary, std::span<const uint8_t> bytes)
{
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = file_write_all(fd, bytes) && ::fsync(fd) == 0;
    const int kept_error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written)
        errno = kept_error;
    return written && closed;
}

bool folder_refuses_writes(int error)
{
    return error == EROFS || error == EACCES || error == EPERM;
}

// The data folder, which holds every file the game writes; the file's own folder without one.
std::string data_folder_of(const std::string& path)
{
    if (!working_dir.empty())
        return working_dir;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

void file_report_failure(const std::string& path, int error)
{
    file_report("Could not save %s: %s\n", path.c_str(), std::strerror(error));
    if (folder_refuses_writes(error))
        report_unwritable_data_folder(data_folder_of(path), error);
}

}  // namespace

bool file_replace(const std::string& path, std::span<const uint8_t> bytes)
{
    const std::string temporary = path + ".tmp";
    if (file_write_temporary(temporary, bytes) && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    const int error = errno;
    std::remove(temporary.c_str());
    file_report_failure(path, error);
    return false;
}

bool file_replace(const std::string& path, std::string_view bytes)
{
    return file_replace(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

bool file_append(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const off_t old_length = ::lseek(fd, 0, SEEK_END);
    const bool written = old_length >= 0 &&
        file_write_all(fd, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // The close is checked too: a file system may report a failed write only then.
    const bool closed = ::close(fd) == 0;
    if (written && closed)
        return true;
    if (old_length >= 0)
        ::truncate(path.c_str(), old_length);
    return false;
}

void report_unwritable_data_folder(const std::string& folder, int error)
{
    if (folder == data_folder_reported)
        return;
    data_folder_reported = folder;
    file_report("The data folder %s cannot be written (%s): the game will not be saved\n", folder.c_str(),
        std::strerror(error));
}

void check_data_folder_writable(const std::string& folder)
{
    if (::access(folder.c_str(), W_OK) != 0)
        report_unwritable_data_folder(folder, errno);
}

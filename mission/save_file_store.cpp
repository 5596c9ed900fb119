/*
 * Writes the image to a temporary file beside the target and renames it into place, so a failed
 * write leaves the previous save as it was.
 */
#include "mission/save_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "core/diagnostics.h"

namespace {

bool store_write_all(int fd, std::span<const uint8_t> image, save_write_call write_call)
{
    size_t done = 0;
    while (done < image.size()) {
        const ssize_t written = write_call(fd, image.data() + done, image.size() - done);
        // A signal interrupted the call before it wrote anything, so the same bytes are tried
        // again.
        if (written < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, or the loop could spin without progress.
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

bool store_temporary(const std::string& temporary, std::span<const uint8_t> image, save_write_call write_call)
{
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // The data is flushed before the caller renames the file.
    const bool written = store_write_all(fd, image, write_call) && ::fsync(fd) == 0;
    // Closes even after a failed write.
    return ::close(fd) == 0 && written;
}

void store_log_failure(const std::string& path)
{
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Could not save %s: %s\n", path.c_str(), std::strerror(errno));
}

}  // namespace

bool save_file_store(std::span<const uint8_t> image, const std::string& path, save_write_call write_call)
{
    const std::string temporary = path + ".tmp";
    if (!store_temporary(temporary, image, write_call) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Logged before the remove, which could change errno.
        store_log_failure(path);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

/*
 * Tells whether a named file in one folder has been opened, by draining a non-blocking inotify
 * descriptor at each poll. Only opens after construction are seen. Events for other names are
 * dropped as they are read and seen_ stays set, so one object serves one name.
 */
#include "support/opened_files.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <thread>

namespace test_support {

OpenedFiles::OpenedFiles(const std::filesystem::path& folder)
    : fd_(inotify_init1(IN_NONBLOCK)), watch_(inotify_add_watch(fd_, folder.c_str(), IN_OPEN))
{
}

OpenedFiles::~OpenedFiles()
{
    close(fd_);
}

bool OpenedFiles::wait_for(const std::string& name, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!read_events(name)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

bool OpenedFiles::read_events(const std::string& name)
{
    // Aligned for the event headers, with room for sixteen events of the longest name.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (ssize_t size = read(fd_, buffer, sizeof buffer); size > 0; size = read(fd_, buffer, sizeof buffer)) {
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && name == event->name)
                seen_ = true;
            // Records vary in length: len counts the name with its padding.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return seen_;
}

}  // namespace test_support

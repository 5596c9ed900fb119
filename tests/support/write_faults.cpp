/*
 * Puts a counting write in place of the system's through file_write_hook. The byte budget and
 * counts are shared by the whole file, so one fault can live at a time: a second would reset them,
 * and the first to go removes the hook.
 */
#include "support/write_faults.h"

#include <algorithm>
#include <unistd.h>

#include "core/file_replace.h"

namespace test_support {

namespace {

size_t fault_room = 0;
int fault_error = ENOSPC;
size_t fault_written = 0;
int fault_refused = 0;

// Writes what still fits, as a file system does, and refuses the write that finds no room.
ssize_t fault_write(int fd, const void* data, size_t size)
{
    if (fault_room == 0) {
        ++fault_refused;
        errno = fault_error;
        return -1;
    }
    // With 10 bytes of room a write of 16 stores 10 and returns 10; the next one is refused.
    const size_t part = std::min(size, fault_room);
    const ssize_t done = ::write(fd, data, part);
    if (done > 0) {
        fault_room -= static_cast<size_t>(done);
        fault_written += static_cast<size_t>(done);
    }
    return done;
}

}  // namespace

WriteFault::WriteFault(size_t room, int error)
{
    fault_room = room;
    fault_error = error;
    fault_written = 0;
    fault_refused = 0;
    file_write_hook = fault_write;
}

WriteFault::~WriteFault()
{
    file_write_hook = nullptr;
}

size_t WriteFault::written() const
{
    return fault_written;
}

int WriteFault::refused() const
{
    return fault_refused;
}

}  // namespace test_support

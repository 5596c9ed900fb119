// A disk that fills up under the game's save writes: after `room` more bytes every write fails
// with the given error. The system's write is back when the object goes.
#pragma once

#include <cerrno>
#include <cstddef>

namespace test_support {

class WriteFault {
public:
    explicit WriteFault(size_t room, int error = ENOSPC);
    ~WriteFault();
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;

    // Bytes the writes put on disk since the fault was set.
    size_t written() const;
    // Write calls that were refused.
    int refused() const;
};

}  // namespace test_support

// The debug log caught in a temporary file, for a test that reads what the code under it wrote.
#pragma once

#include <string>

namespace test_support {

// Opens the debug log into a temporary file at a level for the scope, then closes it again.
class CapturedDebugLog {
public:
    explicit CapturedDebugLog(int level);
    CapturedDebugLog(const CapturedDebugLog&) = delete;
    CapturedDebugLog& operator=(const CapturedDebugLog&) = delete;
    ~CapturedDebugLog();

    // Everything written so far.
    std::string text() const;

private:
    int previous_level_;
};

}  // namespace test_support

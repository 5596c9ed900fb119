// A data tree of definition files for one test: files are written (signed or not) first, then
// the file layer is started over the tree; the data-error log is read back.
#pragma once

#include <string>
#include <string_view>

#include "core/file_layer.h"
#include "core/keyed_digest.h"
#include "support/temp_dir.h"

namespace test_support {

class DefinitionFiles {
public:
    DefinitionFiles() : cwd_(dir_.path()) {}
    ~DefinitionFiles() { fsmgr_shutdown(); }
    DefinitionFiles(const DefinitionFiles&) = delete;
    DefinitionFiles& operator=(const DefinitionFiles&) = delete;

    // A protected file with a valid digest line.
    void sign(std::string_view name, std::string_view content) const
    {
        dir_.write(std::string(name), digest_sign_buffer(content));
    }

    // The bytes as given, digest line or not.
    void raw(std::string_view name, std::string_view bytes) const { dir_.write(std::string(name), bytes); }

    // Builds the file layer's index; call after the files are written.
    bool start() const { return fsmgr_init(); }

    std::string dataErrors() const { return dir_.read("FatalError.log"); }
    void clearDataErrors() const { std::filesystem::remove(dir_.path() / "FatalError.log"); }

    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    ScopedWorkingDir cwd_;
};

}  // namespace test_support

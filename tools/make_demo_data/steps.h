// The table writers of the demo data, run in order after the plain files are copied.
#pragma once

#include <filesystem>
#include <span>

struct DemoDataDirs {
    std::filesystem::path source;  // the repository's data/ folder
    std::filesystem::path out;     // the game's working directory being built
};

struct DemoDataStep {
    const char* name;
    bool (*run)(const DemoDataDirs& dirs);
};

std::span<const DemoDataStep> demo_data_steps();

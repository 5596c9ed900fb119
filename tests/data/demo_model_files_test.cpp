// Every model the demo data gives the player or places in the world is in the data: the asset
// and item definitions and the group files name them by file, the planet's scene objects and
// flocks by base name. A name without its file flies or stands as an empty model.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string demo_upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Every file of the data tree by its upper-case bare name, as the file layer finds files.
std::set<std::string> demo_file_names(const fs::path& data)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (entry.is_regular_file())
            names.insert(demo_upper(entry.path().filename().string()));
    }
    return names;
}

// The model files a text names: its words ending in ".3D".
void demo_add_named_files(const std::string& text, std::set<std::string>& models)
{
    static const std::regex model_file(R"(\b[A-Za-z0-9_]+\.3[Dd]\b)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), model_file); it != std::sregex_iterator(); ++it)
        models.insert(demo_upper(it->str()));
}

// The first word after `key` on each line that starts with it, as a model file name.
void demo_add_keyed_models(const std::string& text, const std::string& key, std::set<std::string>& models)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        std::string name;
        if (words >> first >> name && first == key)
            models.insert(demo_upper(name) + ".3D");
    }
}

TEST(DemoModelFiles, EveryModelTheDataNamesIsInIt)
{
    const fs::path data = test_support::demo_data_dir();
    if (!fs::exists(data / "assets.ini"))
        GTEST_SKIP() << "demo data not built";
    std::set<std::string> models;
    for (const fs::path file : {data / "assets.ini", data / "ItemMgr.ini"})
        demo_add_named_files(test_support::read_file(file), models);
    for (const auto& entry : fs::directory_iterator(data / "Models")) {
        if (demo_upper(entry.path().extension().string()) == ".3DG")
            demo_add_named_files(test_support::read_file(entry.path()), models);
    }
    demo_add_keyed_models(test_support::read_file(data / "data/terrain/pteObjects.ini"), "name", models);
    // A flock row: its name, then its model's base name.
    const std::string types = test_support::read_file(data / "data/terrain/ptetypes.ini");
    const size_t flocks = types.find("[flocklist]");
    ASSERT_NE(flocks, std::string::npos);
    std::istringstream rows(types.substr(flocks, types.find("[endflocklist]") - flocks));
    std::string row;
    std::getline(rows, row);
    while (std::getline(rows, row)) {
        std::istringstream words(row);
        std::string name;
        std::string model;
        if (words >> name >> model)
            models.insert(demo_upper(model) + ".3D");
    }

    const std::set<std::string> files = demo_file_names(data);
    for (const std::string& model : models) {
        // A scene object may be a group of models instead.
        const std::string group = model.substr(0, model.size() - 3) + ".3DG";
        EXPECT_TRUE(files.count(model) != 0 || files.count(group) != 0) << model << " is named but not in the data";
    }
    EXPECT_GT(models.size(), 5u);
}

}  // namespace

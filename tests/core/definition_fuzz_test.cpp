// Every definition loader against damaged files: unsigned, truncated, oversized and random
// content. A refused file must leave a line in the data-error log; nothing may crash or read
// out of bounds (the suite runs under the address sanitizer).
//
// To add a loader, append a row to `loaders` below: its file name, the line it logs when the
// digest check fails, the lines with which it refuses the content of a signed file, how to run
// it, how to forget what it loaded (so the next case reads the file again) and a small valid
// sample that the mutations start from.
#include <algorithm>
#include <cctype>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/asset_manager.h"
#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "core/launch_bases.h"
#include "core/loadouts.h"
#include "core/nav_chart.h"
#include "core/sound_texts.h"
#include "ship/ship_systems.h"
#include "support/definition_files.h"

namespace {

struct LoaderEntry {
    const char* file_name;
    const char* refusal;            // the line logged when the digest does not match
    std::vector<std::string> content_refusals;  // lines that refuse a signed file (result 1)
    bool missing_is_logged;         // line files log a missing file, block files do not
    std::function<int()> load;
    std::function<void()> reset;
    std::function<void()> use;      // reads every loaded record, so bad values show up
    std::string sample;
};

void use_assets()
{
    for (int i = 0; i < asset_manager.count(); ++i) {
        const AssetClass& asset = *asset_manager.get(i);
        for (int consumer = -1; consumer <= 20; ++consumer)
            (void)asset.powerEntry(consumer).first;
        for (int slot = -1; slot <= 10; ++slot)
            (void)asset.loadoutItem(slot);
        for (const AssetClass* craft : asset.fighter_classes)
            (void)(craft != nullptr && craft->hasLoadout());
        (void)asset.hasSystem(40);
    }
}

void use_systems()
{
    for (int kind = 0; kind < system_kind_count; ++kind) {
        ship_system system{};
        ship_system_init(system, 0, static_cast<int16_t>(kind));
        ship_system_apply_damage(system, 127);
        ship_system_start_repair(system, 1, 0);
        for (int tick = 0; tick < 50; ++tick)
            ship_system_repair_tick(system);
    }
}

void use_nav_chart()
{
    for (int p = 0; p < nav_planet_count; ++p) {
        const NavPlanet& planet = nav_planets[static_cast<std::size_t>(p)];
        for (int i = 0; i < planet.stationCount(); ++i)
            (void)planet.station(i).name.size();
        for (int i = 0; i < planet.starbaseCount(); ++i)
            (void)planet.starbase(i).name.size();
        (void)(planet_station_mark(p) + planet_starbase_mark(p));
    }
}

// The marks are sized to the chart they were first read with; the next test's chart starts fresh.
void forget_nav_chart()
{
    nav_chart_free();
    planet_station_marks.clear();
    planet_starbase_marks.clear();
}

void use_navdata()
{
    for (int key = -2; key < 40; ++key)
        (void)navdata_root->find(static_cast<int16_t>(key));
}

void use_launch_bases()
{
    nav_base_count = 50;
    for (const LaunchBaseDef& base : launch_base_defs)
        (void)launch_base_index(base.name);
    (void)launch_base_index("nowhere");
    nav_base_count = 0;
}

std::string item_sample()
{
    std::string text = "; items\n";
    for (int n = 0; n < 3; ++n)
        text += "000Item Name           1500   4     EQ    SYSTEMS      7    2EQUIPMENT     20    1000\r\n";
    return text + "$\n";
}

const std::vector<LoaderEntry>& loaders()
{
    static const std::vector<LoaderEntry> table = {
        {"assets.ini", "File ASSETS.INI authenticity verification failed", {}, false,
         [] { return asset_manager.load("assets.ini"); }, [] { asset_manager.parse(""); }, use_assets,
         "CLASS\n{\n ASSET { carrier, k, CARRIER, C.3D, 0 }\n POWER\n {\n engine, 1, 2;\n }\n"
         " CREW\n {\n Officer, 2, 0,\n CE, FO;\n }\n CREW { Marine, 1, 1, 1, 2, 3, 4, 5, 6, 7 }\n"
         " LOADOUT { 1, 2, 3 }\n SEXCLUDE { DV_HULL, IC_GUN }\n CRAFTS { fighter, k, F.3D, 0, 2 }\n}\n"
         "CLASS\n{\n ASSET { fighter, k, F, F.3D, 0 }\n}\n"},
        {"items.ini", "File ITEMS.INI authenticity verification failed", {}, true, load_items_ini, item_defs_free,
         nullptr, item_sample()},
        {"systems.ini", "File SYSTEMS.INI authenticity verification failed", {}, true, load_systems_ini,
         system_defs_free, use_systems,
         ";\n000  3 999  83 186 999 999 999 999 999 999 999 999 999 999 999 999 999 999 999 999 999   4\n"
         "001  2 999  90 999 999 999 999 999 999 999 999 999 999 999 999 999 999 999 999 999 999   2\n"},
        {"ItemMgr.ini", "File ItemMgr.INI authenticity verification failed", {}, false,
         [] { return ItemMgrParser().load("ItemMgr.ini"); }, item_mgr_table_free, nullptr,
         "WEAPON\n{\n DESC { G.3D, ITM_FPW_ZS10_RIFLE, RF, 0, 2 }\n MODE { ITM_FPW_AMMO_GPR, 30, 0.1, 2.5, 300, 0, 3, 1, R.3D }\n"
         " MODE { -1, 1, 1, 1, 1, 1, 1, 1, X }\n SOUND { A, B, C, D, E, F }\n}\n"},
        {"FPGear.ini", "File FPGear.INI authenticity verification failed", {}, false,
         [] { return FPGearParser().load("FPGear.ini"); }, [] { FPGearParser().parse(""); }, nullptr,
         "GEAR\n{\n CAREER { COMMANDER }\n PROFILE\n {\n NAME { P }\n STANDARD\n {\n"
         " ITEM { Medpak, 0.5, 3, 0, ITM_MEDPAK }\n }\n AMMO\n {\n ITEM { C, 1, 2, 3, ITM_FPW_AMMO_DUC }\n }\n }\n}\n"},
        {"navchart.ini", "File NAVCHART.INI authenticity verification failed",
         {"NAVCHART.INI: planet line before any system line", "NAVCHART.INI: base line before any planet line"}, true,
         load_navchart_ini, forget_nav_chart, use_nav_chart,
         ":Sol,Terran,Earthcom,Core,2,1,1,SOL,120,80\r\n"
         ".Terra      P 1  3  60 80 1.0  T  M 5  2  1  TERRA     1440 300\r\n"
         ",Terra Station  S  40TG  0  1\r\n"
         ",Terra Dock     B  10RM  2  0\r\n"
         ":Vega,Vegan,Free,Rim,1,1,0,VEGA,420,-60\n"
         ".VegaPrime  P 2  4  70 60 1.2  O  M 3  1  0  VEGAPRM   1800 300\n"
         ",Vega Yard      S  60EQ  1  1\n$\n"},
        {"navdata.ini", "File NAVDATA.INI authenticity verification failed", {}, true, load_navdata_ini, navdata_free,
         use_navdata, ": texts\nLOC_SOL,Sol System,1\nLOC_TERRA,Terra,2\nLOC_LUNA,Luna,-3\nLOC_TERRA2,Orbit,2\n$\n"},
        {"soundfx.ini", "File SOUNDFX.INI authenticity verification failed", {}, true, load_soundfx_ini, soundfx_free,
         nullptr, "! reports\nDVV01.WAV  0 \"Reactor at %d percent\"\r\nDVV02.WAV 0 \"Shields down\"\n$\n"},
        {"lbases.ini", "File LBASES.INI authenticity verification failed",
         {"LBASES.INI: continuation line before any base"}, true, load_lbases_ini,
         launch_bases_free, use_launch_bases,
         "; bases\n"
         "TERRA STATION   Terra Station   MIXED     earthcom    TERRA_Z1                        TERRA_PORT"
         "                      PAD01\r\n"
         " TERRA_Z2                        TERRA_NORTH                     PAD02\r\n"
         " TERRA_Z3                        TERRA_SOUTH                     PAD03\r\n"
         "LUNA BASE       Luna Base       MILITARY  military    LUNA_Z1\n"},
        {"loadouts.ini", "File LOADOUTS.INI authenticity verification failed", {}, true, load_loadouts_ini,
         loadouts_free, nullptr, "; loadouts\n10,10,10,10,6,6,4,4,9999,9999\n5,5\n\n0,0,5,5,3,3,4,4,9999,9999\n"},
    };
    return table;
}

// Text made mostly of the characters the parsers react to, with stray control and high bytes.
std::string random_text(std::mt19937& rng, std::size_t length)
{
    static const std::string alphabet = "{{}},,;;;$:.-  \t\r\n\n\n0123456789ABCXYZabc_%\"!\x01\xff";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text(length, ' ');
    for (char& c : text)
        c = alphabet[pick(rng)];
    return text;
}

// The sample with a few random cuts, copies and insertions.
std::string mutate(std::mt19937& rng, std::string text)
{
    const int edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const std::size_t at = rng() % text.size();
        const std::size_t span = 1 + rng() % 24;
        switch (rng() % 4) {
        case 0:
            text.erase(at, span);
            break;
        case 1:
            text.insert(at, text.substr(at, span));
            break;
        case 2:
            text.insert(at, random_text(rng, span));
            break;
        default:
            text[at] = "{};,\n\0"[rng() % 6];
            break;
        }
    }
    return text;
}

class DefinitionFuzz : public ::testing::TestWithParam<LoaderEntry> {
protected:
    ~DefinitionFuzz() override { GetParam().reset(); }

    // Runs the loader on the stored bytes; a refusal must leave a line in the log.
    int run(const std::string& bytes, const std::string& what)
    {
        files_.clearDataErrors();
        files_.raw(GetParam().file_name, bytes);
        GetParam().reset();
        const int result = GetParam().load();
        if (result != 0) {
            EXPECT_NE(files_.dataErrors(), "") << what << ": refused without a logged line";
        }
        else if (GetParam().use)
            GetParam().use();
        return result;
    }

    // Runs the loader on signed content. The digest passes, so the file is never refused as
    // damaged: every line logged is the loader's own, naming its file, and the loader refuses
    // the content (1) exactly when it logs one of its refusal lines, else it reads it (0).
    int runSigned(const std::string& content, const std::string& what)
    {
        const int result = run(digest_sign_buffer(content), what);
        const std::string log = files_.dataErrors();
        std::string own_prefix;
        for (const char c : std::string(GetParam().file_name))
            own_prefix += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        own_prefix += ": ";
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(line.rfind(own_prefix, 0), 0u) << what << ": not the loader's own line: " << line;
        }
        const std::vector<std::string>& refusals = GetParam().content_refusals;
        const bool refusal_logged = std::any_of(refusals.begin(), refusals.end(),
            [&log](const std::string& refusal) { return log.find(refusal + "\n") != std::string::npos; });
        EXPECT_EQ(result, refusal_logged ? 1 : 0) << what << "\n" << log;
        return result;
    }

    void start()
    {
        files_.raw(GetParam().file_name, "");
        ASSERT_TRUE(files_.start());
    }

    test_support::DefinitionFiles files_;
    std::mt19937 rng_{20261214};
};

TEST_P(DefinitionFuzz, MissingFile)
{
    ASSERT_TRUE(files_.start());
    GetParam().reset();
    EXPECT_NE(GetParam().load(), 0);
    EXPECT_EQ(files_.dataErrors() != "", GetParam().missing_is_logged);
}

TEST_P(DefinitionFuzz, UnsignedOrTruncatedFilesAreRefused)
{
    start();
    const std::string image = digest_sign_buffer(GetParam().sample);
    ASSERT_EQ(run(image, "the sample"), 0);
    const std::string refusal = std::string(GetParam().refusal) + "\n";
    for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{32}, std::size_t{33}, image.size() / 2,
                                  image.size() - 1}) {
        EXPECT_NE(run(image.substr(0, cut), "cut at " + std::to_string(cut)), 0) << cut;
        EXPECT_EQ(files_.dataErrors(), refusal) << cut;
    }
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(run(random_text(rng_, rng_() % 400), "random"), 1);
        EXPECT_EQ(files_.dataErrors(), refusal);
    }
    EXPECT_EQ(run(std::string(32, 'A') + "\n" + GetParam().sample, "wrong digest"), 1);
}

TEST_P(DefinitionFuzz, SignedDamagedContentLoadsSafely)
{
    start();
    const std::string& sample = GetParam().sample;
    const std::size_t step = sample.size() / 25 + 1;
    for (std::size_t cut = 0; cut < sample.size(); cut += step)
        runSigned(sample.substr(0, cut), "signed cut at " + std::to_string(cut));
    for (int i = 0; i < 40; ++i)
        runSigned(mutate(rng_, sample), "signed mutation " + std::to_string(i));
    for (int i = 0; i < 15; ++i)
        runSigned(random_text(rng_, rng_() % 2000), "signed random " + std::to_string(i));
}

TEST_P(DefinitionFuzz, SignedOversizedContentLoadsSafely)
{
    start();
    std::string repeated;
    for (int i = 0; i < 300; ++i)
        repeated += GetParam().sample;
    EXPECT_EQ(runSigned(repeated, "sample 300 times"), 0);
    EXPECT_EQ(files_.dataErrors(), "") << "a good sample repeated is read without a word";
    const std::string long_line(100000, '7');
    runSigned(long_line + "\n" + GetParam().sample, "long first line");
    runSigned(GetParam().sample + long_line, "long last line");
    runSigned(std::string(5000, '{') + GetParam().sample + std::string(5000, '}'), "deep nesting");
    runSigned(std::string(3000, '\n') + std::string(3000, ','), "empty lines and fields");
}

INSTANTIATE_TEST_SUITE_P(Loaders, DefinitionFuzz, ::testing::ValuesIn(loaders()),
                         [](const ::testing::TestParamInfo<LoaderEntry>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.file_name)) {
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             }
                             return name;
                         });

}  // namespace

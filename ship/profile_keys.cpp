/*
 * Copies the identity held in the current player record into the configuration's settings and
 * saves them together. The helpers turn status numbers, unnamed races and castes, game modes and
 * fixed-width fields into the texts the setters take. gamer_store_profile_keys reads through the
 * global gamer pointer and changes nothing in the record. The save comes after the last setter, so
 * one save covers every change.
 */
#include "ship/profile_keys.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/config_mgr.h"
#include "ship/gamer.h"

namespace {

// The record's status number is the index here, so the order is part of the stored format: status
// 2 reads as "KIA".
constexpr std::array<const char*, 6> profile_status_texts{"ACTIVE", "CMA", "KIA", "RET", "MIA", "INC"};

// A fixed text field of the record, which need not end in a NUL.
template <size_t N>
std::string profile_field(const char (&field)[N])
{
    // The length stops at N, so a field filled to its last byte is copied whole without reading
    // into the next member.
    return std::string(field, strnlen(field, N));
}

const char* profile_status_text(int16_t status)
{
    // Status 5 gives "INC"; 6 or -1 gives an empty setting.
    if (status < 0 || static_cast<size_t>(status) >= profile_status_texts.size())
        return "";
    return profile_status_texts[static_cast<size_t>(status)];
}

// A race or caste the tables leave unnamed (race 0; castes 4, 12 and 14) is an empty setting
// rather than the screens' "UNKNOWN".
const char* profile_named_text(const char* name)
{
    return std::strcmp(name, "UNKNOWN") == 0 ? "" : name;
}

// Null when the record's instant-action value is neither 0 nor 1: the key is then left as it is.
const char* profile_assignment_text(const GAMER_CLASS& record)
{
    // The game mode is tested before the instant-action value, so a roaming record yields "ROAM"
    // whatever that value is.
    if (record.gameMode == 0)
        return "ROAM";
    if (record.gameMode == game_mode_campaign)
        return "CAMPAIGN";
    if (record.instantAction == 0 || record.instantAction == 1)
        return "INSTANT ACTION";
    return nullptr;
}

}  // namespace

void gamer_store_profile_keys()
{
    if (gamer == nullptr)
        return;
    const GAMER_CLASS& record = *gamer;
    config_mgr.setName(profile_field(record.name).c_str());
    config_mgr.setSex(record.sex != 0 ? "FEMALE" : "MALE");
    config_mgr.setAge(record.age());
    config_mgr.setRace(profile_named_text(record.raceName()));
    config_mgr.setRank(record.rankName());
    config_mgr.setStatus(profile_status_text(record.status));
    config_mgr.setCaste(profile_named_text(record.casteName()));
    config_mgr.setCareer(record.careerName());
    config_mgr.setSelfModel(profile_field(record.selfModel).c_str());
    config_mgr.setAssetClass(profile_field(record.assetClass).c_str());
    config_mgr.setAssetModel(profile_field(record.assetModel).c_str());
    config_mgr.setAssetName(profile_field(record.assetName).c_str());
    config_mgr.setPrimaryLaunchBase(profile_field(record.launchBase).c_str());
    config_mgr.setPrimaryLaunchZone(profile_field(record.launchZone).c_str());
    config_mgr.setPrimaryLaunchScene(profile_field(record.launchScene).c_str());
    config_mgr.setScenarioFile(profile_field(record.scenarioFile).c_str());
    config_mgr.setDockLocation(profile_field(record.dockLocation).c_str());
    config_mgr.setStartRegion(profile_field(record.startRegion).c_str());
    config_mgr.setCurrentloc(profile_field(record.currentLocation).c_str());
    config_mgr.setSetnavpoint(profile_field(record.navPoint).c_str());
    config_mgr.setSethsdnavpoint(profile_field(record.hsdNavPoint).c_str());
    if (const char* const assignment = profile_assignment_text(record))
        config_mgr.setAssignment(assignment);
    config_mgr.save();
}

/*
 * Turns speaker numbers and crew slot ids into display names, portrait files and voice codes, and
 * portrait files back into speaker numbers. Positive numbers are offset into the officer and pilot
 * tables, negative ones into the table of extra speakers. The results are pointers into those
 * tables, the text table or the current game, so callers get no buffer of their own.
 * post_names_init fills the post names that speaker_name reads through post_name; until then the
 * text keys are shown.
 */
#include "ship/speaker_names.h"

#include <cstring>
#include <iterator>
#include <strings.h>

#include "core/text_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/crew_slots.h"
#include "ship/crew_tables.h"
#include "ship/gamer.h"

// Only the pointer is kept, so the text must stay valid for as long as it is set here.
const char* script_speaker_name = nullptr;

// speaker_is_extra admits numbers by this constant and the lookups then index the table without
// another check, so the two sizes must agree.
static_assert(std::size(crew_extra_speakers) == extra_speaker_count);

namespace {

constexpr int speaker_post_count = 9;
// The place in the list is the post number, so the order must not change: entry 0 is the ship's
// computer and entries 1 to 8 are the officers.
constexpr const char* speaker_post_keys[speaker_post_count] = {
    "INFO_MOTHER", "INFO_CE", "INFO_FO", "INFO_COMMS", "INFO_NO", "INFO_COMBAT", "INFO_MO", "INFO_RE", "INFO_TO",
};
const char* speaker_post_names[speaker_post_count] = {};

constexpr const char* speaker_voice_codes[crew_pilot_count] = {"SC", "NI", "HE", "RO", "LA", "RG", "SH", "ST"};

// The player's portraits: the two commanders' and any the profile screen made.
constexpr const char* speaker_player_portraits[] = {"FCMDR.BMP", "MCMDR.BMP"};
constexpr const char* speaker_player_image_prefix = "PLAYER_IMG";

// Guards the index -speaker - 1: speaker -1 gives entry 0 and speaker -33 gives entry 32.
bool speaker_is_extra(int speaker)
{
    return speaker < 0 && speaker >= -extra_speaker_count;
}

bool speaker_same_file(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

// The index of the file in the table of names, -1 when absent.
int speaker_index_in(const char* const* files, int count, const char* file)
{
    for (int i = 0; i < count; ++i) {
        if (speaker_same_file(files[i], file))
            return i;
    }
    return -1;
}

bool speaker_is_player_portrait(const char* file)
{
    for (const char* portrait : speaker_player_portraits) {
        if (speaker_same_file(portrait, file))
            return true;
    }
    // Only the start of the name is compared, in any letter case, so "player_img7.bmp" counts as a
    // player portrait.
    return strncasecmp(file, speaker_player_image_prefix, std::strlen(speaker_player_image_prefix)) == 0;
}

}  // namespace

void post_names_init()
{
    // Stores the pointers that text_lookup returns, so the names change only when this is called
    // again.
    for (int i = 0; i < speaker_post_count; ++i)
        speaker_post_names[i] = text_lookup(speaker_post_keys[i]);
}

const char* post_name(int post)
{
    if (post < 0 || post >= speaker_post_count)
        return "";
    // Before the names are filled the keys stand for them.
    return speaker_post_names[post] != nullptr ? speaker_post_names[post] : speaker_post_keys[post];
}

const char* speaker_name(int speaker)
{
    if (speaker == 0)
        return gamer != nullptr ? gamer->name : "";
    if (speaker >= 1 && speaker <= crew_slot_officers_last)
        return post_name(speaker);
    if (is_pilot_slot(speaker))
        return crew_pilot_call_signs[speaker - crew_slot_pilots_first];
    if (speaker_is_extra(speaker))
        return crew_extra_speakers[-speaker - 1].name;
    // Reached by numbers above the pilots and by those below the extra speakers.
    return script_speaker_name != nullptr ? script_speaker_name : text_lookup("INFO_EXTERNAL");
}

// The tests run from the lowest id upwards, so each upper bound also relies on the returns before
// it. Id 0 gives the computer's portrait here, although speaker_name gives the player's name for
// 0.
const char* crew_portrait_file(int id)
{
    if (id < 0)
        return speaker_is_extra(id) ? crew_extra_speakers[-id - 1].portrait : nullptr;
    if (id == 0)
        return crew_computer_portrait;
    if (id <= crew_slot_officers_last)
        return crew_officer_portraits[id - 1];
    if (is_pilot_slot(id))
        return crew_pilot_portraits[id - crew_slot_pilots_first];
    if (is_system_engineer_slot(id))
        return crew_system_engineer_portrait;
    if (is_flight_engineer_slot(id))
        return crew_flight_engineer_portrait;
    if (is_medic_slot(id))
        return crew_medic_portrait;
    if (is_marine_slot(id))
        return crew_marine_kind_of_type(crew_marine_type(id)).portrait;
    return id <= crew_slot_intruders_last ? crew_visitor_portrait : nullptr;
}

// Tries player portraits, officers, pilots and extra speakers in that order, and the first match
// wins if a file is listed twice. Pilot index 2 returns crew_slot_pilots_first + 2, and extra
// entry 4 returns -5.
int portrait_slot_of(const char* file)
{
    if (file == nullptr || speaker_is_player_portrait(file))
        return 0;
    if (const int officer = speaker_index_in(crew_officer_portraits, crew_officer_count, file); officer >= 0)
        return officer + 1;
    if (const int pilot = speaker_index_in(crew_pilot_portraits, crew_pilot_count, file); pilot >= 0)
        return pilot + crew_slot_pilots_first;
    for (int i = 0; i < extra_speaker_count; ++i) {
        if (speaker_same_file(crew_extra_speakers[i].portrait, file))
            return -(i + 1);
    }
    return 0;
}

const char* pilot_voice_code(int pilot)
{
    return pilot >= 0 && pilot < crew_pilot_count ? speaker_voice_codes[pilot] : "";
}

int copilot_slot_of_player_craft()
{
    const craft_control* const control = craft_control_of(player_craft);
    // The craft slot and the game record are read below only after these tests. Craft slots count
    // from 1 and the copilot lookup from 0, so slot 3 asks for index 2.
    if (control == nullptr || control->is_fighter == 0 || gamer == nullptr)
        return 0;
    // Anything but a pilot index, 255 among them, means no copilot aboard.
    const int16_t pilot = gamer->fcCopilotAboard(player_craft->slot - 1);
    return pilot >= 0 && pilot < crew_pilot_count ? crew_slot_pilots_first + pilot : 0;
}

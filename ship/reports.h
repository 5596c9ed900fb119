// Crew reports: the queue of reports waiting for the comm panel (COMLST) and the list of
// reports already given (CHKLST), which keeps a report from repeating while its cause lasts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class GAMER_CLASS;

inline constexpr int16_t report_id_none = 9999;
inline constexpr uint8_t report_speaker_none = 255;

// One queued report: its soundfx.ini entry, the officer who speaks it and the texts it shows and
// plays. An empty text or voice stands for none.
struct COMLST_ENTRY {
    int16_t messageId = report_id_none;
    uint8_t speaker = report_speaker_none;
    std::string text;
    std::string voice;
    std::string voice2;

    // Frees the texts and makes the entry new again.
    void release();
};

// One given report; the officers' reports use the triple (report id, 0, 0).
struct CHKLST_ENTRY {
    int16_t a = 0;
    int16_t b = 0;
    int16_t c = 0;
};

// The report of a soundfx.ini entry: its text and voice, no second voice. An id outside the
// loaded table gives an entry without text or voice.
COMLST_ENTRY make_report(uint8_t speaker, int16_t id);

// The report of entry id shown through the text of entry format_id, whose first "%s" takes the
// text of entry id; its voices are the two entries' voices.
COMLST_ENTRY make_formatted_report(uint8_t speaker, int16_t id, int16_t format_id);

// Queues the report by the speaker unless it is marked given, and marks it: a report given once
// while its cause lasts.
void report_once(GAMER_CLASS& record, int speaker, int id);
// The same, only while the crew member at the speaker's position is active and on station.
void report_once_on_station(GAMER_CLASS& record, int speaker, int id);

// The format with its first "%s" replaced by the argument; every other '%' stays as it is, so a
// text from a data file cannot read arguments that are not there.
std::string substitute_report_text(std::string_view format, std::string_view argument);

// Moves the oldest queued report of the record into report and drops it from the queue; false
// when none is queued.
bool take_queued_report(GAMER_CLASS& record, COMLST_ENTRY& report);

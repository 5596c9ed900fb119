/*
 * Builds crew reports from the sound table and keeps two lists in the player record: commList, the
 * reports waiting to be taken, and checkList, the marks of what was already given. Texts and voice
 * names are copied into a report when it is made. report_once() ties the lists together, and
 * take_queued_report() empties the queue from the front.
 */
#include "ship/reports.h"

#include "core/sound_texts.h"
#include "ship/gamer.h"

namespace {

const SoundfxEntry* report_entry(int16_t id)
{
    // An id outside the table gives null, which the two helpers below turn into empty text, so
    // such a report is still made, without words or voice.
    if (id < 0 || static_cast<std::size_t>(id) >= soundfx_entries.size())
        return nullptr;
    return &soundfx_entries[static_cast<std::size_t>(id)];
}

std::string_view report_entry_text(const SoundfxEntry* entry)
{
    return entry != nullptr ? std::string_view(entry->text) : std::string_view();
}

std::string_view report_entry_voice(const SoundfxEntry* entry)
{
    return entry != nullptr ? std::string_view(entry->sound_name) : std::string_view();
}

}  // namespace

void COMLST_ENTRY::release()
{
    *this = COMLST_ENTRY{};
}

std::string substitute_report_text(std::string_view format, std::string_view argument)
{
    // Only the first %s is filled: "Deck %s sealed" with "4" gives "Deck 4 sealed". Without a %s
    // the argument is dropped.
    const std::size_t at = format.find("%s");
    if (at == std::string_view::npos)
        return std::string(format);
    std::string text;
    text.reserve(format.size() - 2 + argument.size());
    text.append(format.substr(0, at));
    text.append(argument);
    text.append(format.substr(at + 2));
    return text;
}

COMLST_ENTRY make_report(uint8_t speaker, int16_t id)
{
    const SoundfxEntry* entry = report_entry(id);
    COMLST_ENTRY report;
    report.messageId = id;
    report.speaker = speaker;
    report.text = report_entry_text(entry);
    report.voice = report_entry_voice(entry);
    return report;
}

COMLST_ENTRY make_formatted_report(uint8_t speaker, int16_t id, int16_t format_id)
{
    const SoundfxEntry* format = report_entry(format_id);
    COMLST_ENTRY report = make_report(speaker, id);
    // The report's own text becomes the argument inside the format's sentence. Its message id and
    // first voice stay, and the format's voice goes second.
    report.text = substitute_report_text(report_entry_text(format), report.text);
    report.voice2 = report_entry_voice(format);
    return report;
}

void GAMER_CLASS::queueReport(int speaker, int id)
{
    commList.append(new COMLST_ENTRY(make_report(static_cast<uint8_t>(speaker), static_cast<int16_t>(id))));
}

void GAMER_CLASS::queueReportFormatted(int speaker, int id, int formatId)
{
    const auto speaker_byte = static_cast<uint8_t>(speaker);
    const auto format_id = static_cast<int16_t>(formatId);
    commList.append(new COMLST_ENTRY(make_formatted_report(speaker_byte, static_cast<int16_t>(id), format_id)));
}

namespace {

CHKLST_ENTRY* given_report(LINKED_LIST<CHKLST_ENTRY>& list, int a, int b, int c)
{
    // Moves the list's own cursor, so a walk through checkList must not call this midway.
    for (list.rewind(); !list.atEnd(); list.next()) {
        CHKLST_ENTRY* entry = list.current();
        if (entry->a == a && entry->b == b && entry->c == c)
            return entry;
    }
    return nullptr;
}

}  // namespace

bool GAMER_CLASS::reportGiven(int a, int b, int c)
{
    return given_report(checkList, a, b, c) != nullptr;
}

void GAMER_CLASS::markReportGiven(int a, int b, int c)
{
    // Adds a mark without looking for an equal one, while clearReportGiven() removes the first
    // match; report_once() therefore tests before marking.
    checkList.append(new CHKLST_ENTRY{static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(c)});
}

void GAMER_CLASS::clearReportGiven(int a, int b, int c)
{
    if (CHKLST_ENTRY* entry = given_report(checkList, a, b, c))
        checkList.remove(entry);
}

void report_once(GAMER_CLASS& record, int speaker, int id)
{
    if (record.reportGiven(id, 0, 0))
        return;
    record.queueReport(speaker, id);
    record.markReportGiven(id, 0, 0);
}

void report_once_on_station(GAMER_CLASS& record, int speaker, int id)
{
    const PERSON_CLASS* const person = record.crewMember(speaker);
    // A speaker off station leaves no mark, so the report can still be given later.
    if (person != nullptr && person->isActive() && person->getAssignment() == ASSIGN_ON_STATION)
        report_once(record, speaker, id);
}

bool take_queued_report(GAMER_CLASS& record, COMLST_ENTRY& report)
{
    record.commList.rewind();
    if (record.commList.atEnd())
        return false;
    // The contents are moved out before the entry leaves the list. With an empty queue the
    // caller's report is left as it was.
    report = std::move(*record.commList.current());
    record.commList.removeCurrent();
    return true;
}

/*
 * Queues messages for display and speech in one linked list per channel, and keeps a rolling log
 * of text lines. comm_message() drops an officer's message, diverts it to the captain's log, or
 * builds a node that its channel then owns. Officers use the channel of their speaker number,
 * pilots that of their fighter, and other speakers channel 0. Within a channel the first node is
 * the message being shown, so new nodes go behind it. Flushing deletes the queued nodes and
 * empties the log.
 */
#include "ship/comm_messages.h"

#include <cstring>
#include <new>
#include <string_view>

#include "core/diagnostics.h"
#include "core/recorded_calls.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/commlink_settings.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/speaker_names.h"

// The first node of each channel; null means an empty queue.
std::array<comm_node*, comm_channel_count> comm_channels{};
std::array<std::string, comm_log_line_count> comm_log_lines;
int comm_log_count = 0;
int comm_panel_mode = 0;
bool comm_window_highlight = false;
int comm_shown_speaker = 0;
int comm_next_speaker = 0;
bool comm_portrait_busy = false;

namespace {

constexpr int comm_first_officer = 1;
constexpr int comm_last_officer = 8;
constexpr int comm_first_pilot_speaker = 9;
constexpr int comm_last_pilot_speaker = 16;
constexpr size_t comm_voice_limit = 40;
constexpr int comm_delay_padding = 125;

bool comm_is_officer(int speaker)
{
    return speaker >= comm_first_officer && speaker <= comm_last_officer;
}

// An officer speaks only on station, and only to a commander.
bool comm_officer_may_speak(const PERSON_CLASS* officer)
{
    // gamer is read without a test: comm_message() passes an officer only when gamer exists, and a
    // null officer ends the condition before this point.
    return officer != nullptr && officer->isActive() && officer->getAssignment() == ASSIGN_ON_STATION &&
        gamer->career == 0;
}

// Off the command craft, or gagged, an officer is heard only in the captain's log.
bool comm_officer_heard(const PERSON_CLASS& officer)
{
    return officer.gagged == 0 && player_craft != nullptr && player_craft->slot == 0;
}

// The voice file with its extension made ".WAV"; names too long for the sound layer are dropped.
std::string comm_voice_file(const char* voice)
{
    // The length is tested on the name as given, before its extension changes, so 39 characters
    // are the most that pass.
    if (voice == nullptr || voice[0] == '\0' || std::strlen(voice) >= comm_voice_limit)
        return {};
    std::string_view stem(voice);
    // Cuts at the last dot: "alert.voc" becomes "alert.WAV", and a name without a dot just gains
    // the extension.
    if (const size_t dot = stem.rfind('.'); dot != std::string_view::npos)
        stem = stem.substr(0, dot);
    std::string file(stem);
    file += ".WAV";
    return file;
}

std::string comm_printable(const char* text)
{
    std::string kept;
    for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
        // Drops control characters such as tabs and line breaks. The cast keeps bytes from 128 up,
        // which would be negative, and so dropped, where char is signed.
        if (static_cast<unsigned char>(*c) >= ' ')
            kept += *c;
    }
    return kept;
}

// The channel of a pilot speaker is that of the first fighter he flies in, pilot or copilot.
int comm_pilot_channel(int speaker)
{
    for (int n = 0; n < craft_records_per_kind; ++n) {
        // Pilot numbers start at 0 and speakers at 9, so speaker 11 is pilot 2. A pilot in no
        // fighter gets 0, the shared channel.
        if (gamer->fcPilot(n) + comm_first_pilot_speaker == speaker ||
            gamer->fcCopilot(n) + comm_first_pilot_speaker == speaker)
            return comm_first_fighter_channel + n;
    }
    return 0;
}

void comm_append(comm_node*& first, comm_node* node)
{
    // Walking the links rather than the nodes makes an empty channel need no case of its own. The
    // node's next pointer has to be null already, as it is not set here.
    comm_node** at = &first;
    while (*at != nullptr)
        at = &(*at)->next;
    *at = node;
}

// A question jumps ahead of the ship computer's queue, but not ahead of the message shown nor of
// the messages of the same speaker that follow it.
void comm_insert_waiting(comm_node*& first, comm_node* node)
{
    if (first == nullptr) {
        first = node;
        return;
    }
    // With speakers 0, 0, 5 in the queue, the new node goes behind the second 0 and ahead of 5.
    comm_node* after = first;
    while (after->next != nullptr && after->next->speaker == first->speaker)
        after = after->next;
    node->next = after->next;
    after->next = node;
}

void comm_free_channel(comm_node*& first)
{
    while (first != nullptr) {
        // Read before the delete, since the node is gone afterwards.
        comm_node* const next = first->next;
        delete first;
        first = next;
    }
}

}  // namespace

void comm_message(int speaker, const char* text, const char* voice, int delay_ms, int colour, int mode,
    const char* voice2)
{
    // Callers' tests read what was asked to be said, whether or not it is shown.
    record_call({.what = "comm_message", .amount = speaker, .reason = text});

    const bool officer = comm_is_officer(speaker);
    if (officer) {
        const PERSON_CLASS* const person = gamer != nullptr ? gamer->crewMember(speaker) : nullptr;
        if (!comm_officer_may_speak(person))
            return;
        if (!comm_officer_heard(*person)) {
            gamer->captainsLogEntry(speaker_name(speaker), text);
            return;
        }
    }

    auto* const node = new (std::nothrow) comm_node;
    if (node == nullptr)
        alloc_failed(".\\People", __LINE__);
    node->voice = comm_voice_file(voice);
    node->voice2 = comm_voice_file(voice2);
    // Zero stays zero without padding, because a zero timer helps to mark a question below. A
    // delay of 1000 becomes 1125, and with comm_delay at 1 the timer starts at 2250.
    node->delay = delay_ms != 0 ? delay_ms + comm_delay_padding : 0;
    node->timer = node->delay * (comm_delay + 1);
    node->speaker = speaker;
    node->name = speaker_name(speaker);
    node->text = comm_printable(text);
    node->colour = static_cast<int16_t>(colour);
    node->panel_mode = static_cast<int16_t>(mode);

    int channel = 0;
    if (officer) {
        channel = speaker;
        node->flags = comm_flag_officer;
    } else if (speaker >= comm_first_pilot_speaker && speaker <= comm_last_pilot_speaker && gamer != nullptr) {
        channel = comm_pilot_channel(speaker);
        if (channel != 0)
            node->flags = comm_flag_pilot;
    }
    comm_node*& first = comm_channels[static_cast<size_t>(channel)];
    // A question is a message on channel 0 with no timer and a panel mode; everything else waits
    // its turn at the end.
    if (channel == 0 && node->timer == 0 && node->panel_mode != 0)
        comm_insert_waiting(first, node);
    else
        comm_append(first, node);
}

void comm_log_add(std::string&& text)
{
    // When the log is full the oldest line drops out and the rest move up one, which frees the
    // last place for the new text.
    if (comm_log_count == comm_log_line_count) {
        for (int i = 1; i < comm_log_line_count; ++i)
            comm_log_lines[static_cast<size_t>(i - 1)] = std::move(comm_log_lines[static_cast<size_t>(i)]);
        --comm_log_count;
    }
    comm_log_lines[static_cast<size_t>(comm_log_count++)] = std::move(text);
}

void comm_messages_flush()
{
    for (comm_node*& first : comm_channels)
        comm_free_channel(first);
    // Swapping with an empty string also releases the line's memory, which clear() would normally
    // keep.
    for (std::string& line : comm_log_lines)
        std::string().swap(line);
    comm_log_count = 0;
    comm_panel_mode = 0;
    comm_shown_speaker = 0;
    comm_next_speaker = 0;
}

void comm_messages_init()
{
    // At program start the channels are null, so the flush finds nothing to delete and only sets
    // the starting values.
    comm_messages_flush();
}

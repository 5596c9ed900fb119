/*
 * Follows crew and ship messages from the call that sends them to the panel, the log and their
 * removal. comm_message builds a node and queues it on a channel chosen by the speaker;
 * pilot_chatter and marine_chatter end in the same queues after their own checks.
 * comm_messages_update, run here in steps of 100 ms, then gives messages their text rows, runs
 * their timers down, logs them and brings up the next. Channels, log lines, panel mode and craft
 * slots are globals, so the fixture sets up a powered command craft and flushes the queues after
 * each test.
 */
#include "ship/comm_messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/frame_clock.h"
#include "core/working_dir.h"
#include "objects/craft_slots.h"
#include "ship/commlink_settings.h"
#include "ship/crew_classes.h"
#include "ship/marine_chatter.h"
#include "ship/pilot_chatter.h"
#include "ship/screens.h"
#include "ship/speaker_names.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/temp_dir.h"
#include "world/world_tick.h"

namespace {

class CommMessagesTest : public testing::Test {
protected:
    // Time is fixed so that the tests can count it: an update adds 100 ms, and a message with a
    // time above 0 lasts (time + 125) * (comm_delay + 1) ms, so with comm_delay 0 a time of 75
    // lasts 200 ms. working_dir points into the temporary folder because player.log is written
    // under it.
    void SetUp() override
    {
        saved_dir_ = working_dir;
        working_dir = dir_.path().string();
        std::filesystem::create_directories(dir_.path() / "save");
        comm_messages_init();
        comm_delay = 0;
        comm_lines = 8;
        frame_ms = 100;
        transit_state = 0;
        active_screen = screen_flight;
        for (int slot : {0, 1})
            craft_slots[slot].slot = static_cast<int16_t>(slot);
        player_craft = &craft_slots[0];
        // The panel shows messages only while the communication system has its power.
        test_support::command_first_asset_class(
            *kit_.record, "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                          "    POWER\n    {\n        communication, 10, 2;\n    }\n}\n");
        kit_.record->powerAllocation[0] = 2;
        craft_control& ship = craft_slots[0];
        ship.is_command_craft = 1;
        ship.reactor_on = 1;
    }

    void TearDown() override
    {
        comm_messages_flush();
        for (craft_slot* slot : chatter_slots_)
            slot->deploy_state = 0;
        player_craft = nullptr;
        craft_control& ship = craft_slots[0];
        ship.reactor_on = 0;
        ship.is_command_craft = 0;
        asset_manager.parse("");
        working_dir = saved_dir_;
    }

    // The position also serves as the officer's number, so it matches both the speaker passed to
    // comm_message and the channel the message lands on.
    FLIGHT_OFFICER_CLASS& officer(int position, int16_t assignment = ASSIGN_ON_STATION)
    {
        return kit_.place<FLIGHT_OFFICER_CLASS>(position, static_cast<int16_t>(position), assignment, -1);
    }

    // Texts of a channel's queue, first (shown) first.
    static std::vector<std::string> queue(int channel)
    {
        std::vector<std::string> texts;
        for (const comm_node* node = comm_channels[static_cast<size_t>(channel)]; node != nullptr; node = node->next)
            texts.push_back(node->text);
        return texts;
    }

    std::string log() const { return dir_.read("save/player.log"); }

    static void frames(int n, bool with_area = true)
    {
        for (int i = 0; i < n; ++i)
            with_area ? comm_messages_update(0, 0, 639, 40) : comm_messages_update(0, 0, 0, 0);
    }

    static constexpr int fighter_slot = 3;  // fighter 2, room 61
    static constexpr int person_slot = 66;
    craft_slot* const chatter_slots_[2] = {&craft_slots[fighter_slot], &craft_slots[person_slot]};
    test_support::TempDir dir_;
    std::string saved_dir_;
    test_support::CrewRecordKit kit_;
};

TEST_F(CommMessagesTest, OfficersSpeakOnlyOnStationToACommanderAndAboard)
{
    struct officer_case {
        const char* name;
        int16_t assignment;
        int16_t career;
        uint8_t gagged;
        int player_slot;
        bool shown;
        bool logged;
    };
    // There are three outcomes. A message that can be shown is queued and not yet logged, since
    // logging comes when its time is over. One kept off the panel by a gag, or by the player being
    // in a fighter, goes straight to the log. One from an officer off duty, or to a player who is
    // a pilot, reaches neither.
    const officer_case cases[] = {
        {"on the bridge, player aboard", ASSIGN_ON_STATION, 0, 0, 0, true, false},
        {"player flies a fighter", ASSIGN_ON_STATION, 0, 0, 1, false, true},
        {"gagged", ASSIGN_ON_STATION, 0, 1, 0, false, true},
        {"off duty", ASSIGN_OFF_DUTY, 0, 0, 0, false, false},
        {"player is a pilot", ASSIGN_ON_STATION, 1, 0, 0, false, false},
    };
    for (const officer_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log must start empty, or the text from an earlier case would pass for this one's.
        std::filesystem::remove(dir_.path() / "save/player.log");
        officer(2, c.assignment).gagged = c.gagged;
        kit_.record->career = c.career;
        player_craft = &craft_slots[c.player_slot];
        comm_message(2, "Fighter one ready", "DVV164", 1000, 15, 0);
        EXPECT_EQ(queue(2).size(), c.shown ? 1u : 0u);
        EXPECT_EQ(queue(0).size(), 0u);
        EXPECT_EQ(log().find("Fighter one ready") != std::string::npos, c.logged);
        comm_messages_flush();
    }
}

TEST_F(CommMessagesTest, MessagesGoToTheChannelOfTheirSpeaker)
{
    officer(4);
    // Assignments count fighters from 0, the texts from 1: ASSIGN_FC_PILOT + 5 is fighter 6 and
    // uses the sixth fighter channel. Speakers 13 and 90 have no fighter here and fall back to
    // channel 0.
    kit_.place<SCORPION_CLASS>(11, 11, static_cast<int16_t>(ASSIGN_FC_PILOT + 5), -1);
    kit_.place<SCORPION_CLASS>(12, 12, static_cast<int16_t>(ASSIGN_FC_COPILOT + 7), -1);
    comm_message(4, "navigator", nullptr, 500, 15, 0);
    comm_message(11, "pilot of fighter 6", nullptr, 500, 15, 0);
    comm_message(12, "copilot of fighter 8", nullptr, 500, 15, 0);
    comm_message(13, "pilot without a fighter", nullptr, 500, 15, 0);
    comm_message(90, "marine", nullptr, 500, 15, 0);
    EXPECT_EQ(queue(4), std::vector<std::string>{"navigator"});
    EXPECT_EQ(comm_channels[4]->flags, comm_flag_officer);
    EXPECT_EQ(queue(comm_first_fighter_channel + 5), std::vector<std::string>{"pilot of fighter 6"});
    EXPECT_EQ(comm_channels[comm_first_fighter_channel + 5]->flags, comm_flag_pilot);
    EXPECT_EQ(queue(comm_first_fighter_channel + 7), std::vector<std::string>{"copilot of fighter 8"});
    EXPECT_EQ(queue(0), (std::vector<std::string>{"pilot without a fighter", "marine"}));
}

TEST_F(CommMessagesTest, ANodeKeepsItsTimeVoicesAndPrintableText)
{
    // With comm_delay 2 the time 1000 becomes a delay of 1125 and a timer of 1125 * 3 = 3375. A
    // time of 0 leaves the timer at 0.
    comm_delay = 2;
    const std::string long_voice(40, 'V');
    comm_message(0, "line\none\ttwo", "dvv82jno.wav", 1000, 0x10F, 0, "BEEP07");
    comm_message(0, "question", long_voice.c_str(), 0, 15, 3, "NAME.WITH.DOTS.WAV");
    const comm_node& first = *comm_channels[0];
    EXPECT_EQ(first.text, "lineonetwo");
    // The ending becomes .WAV, or is added where there was none, but the case of the name itself
    // is kept.
    EXPECT_EQ(first.voice, "dvv82jno.WAV");
    EXPECT_EQ(first.voice2, "BEEP07.WAV");
    EXPECT_EQ(first.delay, 1125);
    EXPECT_EQ(first.timer, 3375);
    EXPECT_EQ(first.state, comm_state_queued);
    EXPECT_EQ(first.colour, 0x10F);
    EXPECT_EQ(first.text_row, -1);
    const comm_node& second = *first.next;
    EXPECT_EQ(second.voice, "") << "a name of 40 characters is dropped";
    EXPECT_EQ(second.voice2, "NAME.WITH.DOTS.WAV");
    EXPECT_EQ(second.timer, 0);
    EXPECT_EQ(second.panel_mode, 3);
}

TEST_F(CommMessagesTest, AWaitingPromptGoesAfterTheShownMessageAndItsSpeaker)
{
    // A prompt has time 0 and a panel mode. It passes the chatter but goes behind both messages of
    // the speaker now at the front, so it does not cut into them. Time 0 without a mode gives no
    // such right, and that message is put at the end.
    comm_message(0, "shown", nullptr, 1000, 15, 0);
    comm_message(0, "shown, continued", nullptr, 1000, 15, 0);
    comm_message(90, "chatter", nullptr, 500, 15, 0);
    comm_message(0, "prompt", nullptr, 0, 15, 3);
    comm_message(0, "no mode, no wait", nullptr, 0, 15, 0);
    EXPECT_EQ(queue(0),
        (std::vector<std::string>{"shown", "shown, continued", "prompt", "chatter", "no mode, no wait"}));

    comm_messages_flush();
    comm_message(0, "first prompt", nullptr, 0, 15, 3);
    EXPECT_EQ(queue(0), std::vector<std::string>{"first prompt"}) << "an empty channel takes it first";
}

TEST_F(CommMessagesTest, AMessageIsShownItsTimeThenLoggedAndTheNextFollows)
{
    officer(1);
    comm_message(1, "first", nullptr, 75, 15, 0);  // 200 ms shown
    comm_message(1, "second", nullptr, 75, 15, 0);
    comm_delay = 1;  // the next one's time is taken when it comes up
    frames(4);
    EXPECT_EQ(comm_channels[1]->state, 0);
    // Six frames in, the 200 ms are over and the timer reads -1, yet the message is still in its
    // channel and not in the log.
    frames(2);
    EXPECT_EQ(comm_channels[1]->timer, -1);
    EXPECT_EQ(comm_log_count, 0);
    frames(7);
    EXPECT_EQ(queue(1), std::vector<std::string>{"second"});
    // 75 + 125 is 200, doubled by the comm_delay of 1 that was set after the message was queued.
    EXPECT_EQ(comm_channels[1]->timer, 400);
    ASSERT_EQ(comm_log_count, 1);
    EXPECT_EQ(comm_log_lines[0], "first");
    EXPECT_NE(log().find("first"), std::string::npos);
}

TEST_F(CommMessagesTest, AQuestionWaitsWithItsModeUntilAnswered)
{
    comm_message(0, "Tow ship arrived. Accept?", nullptr, 0, 15, 3);
    frames(10);
    EXPECT_EQ(comm_panel_mode, 3);
    EXPECT_EQ(queue(0).size(), 1u);
    // An answer has two parts: the mode is cleared, and the timer goes from 0, which waits, to -1,
    // which lets the message run out.
    comm_panel_mode = 0;  // answered
    comm_channels[0]->timer = -1;
    frames(8);
    EXPECT_TRUE(queue(0).empty());
}

TEST_F(CommMessagesTest, WithTwoLinesAThirdMessageWaitsForARow)
{
    comm_lines = 2;
    for (int position : {1, 2, 3})
        officer(position);
    comm_message(1, "short", nullptr, 75, 15, 0);
    comm_message(2, "long", nullptr, 5000, 15, 0);
    comm_message(3, "third", nullptr, 5000, 15, 0);
    // Rows are handed out on the first update, 0 and 1 to the first two messages. The third waits
    // in its channel with row -1 until the short one is gone, then takes row 0.
    frames(1);
    EXPECT_EQ(comm_channels[1]->text_row, 0);
    EXPECT_EQ(comm_channels[2]->text_row, 1);
    EXPECT_EQ(comm_channels[3]->text_row, -1);
    frames(12);
    ASSERT_EQ(comm_channels[1], nullptr);
    frames(1);
    EXPECT_EQ(comm_channels[3]->text_row, 0) << "the finished message's row";
}

TEST_F(CommMessagesTest, AwayFromTheFlightScreenOnlyTheShipComputerWaits)
{
    officer(5);
    comm_message(0, "computer", nullptr, 75, 15, 0);
    comm_message(5, "combat officer", nullptr, 75, 15, 0);
    // On another screen the officer's message is gone within the 2 seconds, while channel 0 does
    // not start its message at all. A transit holds channel 0 back in the same way, even on the
    // flight screen.
    active_screen = screen_logistix;
    frames(20);
    EXPECT_EQ(queue(0), std::vector<std::string>{"computer"});
    EXPECT_EQ(comm_channels[0]->state, comm_state_queued);
    EXPECT_TRUE(queue(5).empty());

    comm_message(0, "during a transit", nullptr, 75, 15, 0);
    active_screen = screen_flight;
    transit_state = 2;
    frames(20);
    EXPECT_EQ(comm_channels[0]->state, comm_state_queued);
}

// The panel runs on the power of the craft the player is in: the text of a message gets its row
// (is shown) only while that craft's communication system has power, whatever the command craft's
// reactor does.
TEST_F(CommMessagesTest, TheTextShowsWhileThePlayersOwnCraftHasPower)
{
    struct power_case {
        const char* name;
        int player_slot;
        uint8_t own_engine;
        uint8_t command_reactor;
        bool shown;
    };
    // Slot 0 gets its power from the reactor, the other craft from their own engine. The last row
    // has the command reactor on and still shows nothing, since the player sits in a fighter whose
    // engine is off.
    const power_case cases[] = {
        {"aboard the running command craft", 0, 0, 1, true},
        {"aboard the command craft, reactor off", 0, 0, 0, false},
        {"in a fighter, the command craft out of play", 1, 1, 0, true},
        {"on foot, the command craft out of play", person_slot, 1, 0, true},
        {"in a fighter without power", 1, 0, 1, false},
    };
    for (const power_case& c : cases) {
        SCOPED_TRACE(c.name);
        craft_slot& own = craft_slots[c.player_slot];
        const int16_t saved_slot = own.slot;
        // SetUp numbers only slots 0 and 1, so slot 66 needs its number here.
        own.slot = static_cast<int16_t>(c.player_slot);
        own.engine_on = c.own_engine;
        craft_slots[0].reactor_on = c.command_reactor;
        player_craft = &own;
        comm_message(0, "Docking clearance granted", nullptr, 1000, 15, 0);
        frames(1);
        ASSERT_NE(comm_channels[0], nullptr);
        EXPECT_EQ(comm_channels[0]->text_row >= 0, c.shown);
        comm_messages_flush();
        own.engine_on = 0;
        own.slot = saved_slot;
        craft_slots[0].reactor_on = 1;
    }
}

TEST_F(CommMessagesTest, TheLogLinesKeepTheLastFifteenAndFlushEmptiesAll)
{
    for (int i = 0; i < comm_log_line_count + 2; ++i)
        comm_log_add("line " + std::to_string(i));
    EXPECT_EQ(comm_log_count, comm_log_line_count);
    EXPECT_EQ(comm_log_lines[0], "line 2");
    EXPECT_EQ(comm_log_lines[comm_log_line_count - 1], "line 16");

    comm_message(0, "pending", nullptr, 0, 15, 7);
    frames(5);
    EXPECT_EQ(comm_panel_mode, 7);
    comm_messages_flush();
    EXPECT_EQ(comm_log_count, 0);
    EXPECT_EQ(comm_panel_mode, 0);
    EXPECT_EQ(comm_channels[0], nullptr);
}

TEST_F(CommMessagesTest, APilotAboardAFlyingFighterChattersOnItsChannel)
{
    struct chatter_case {
        const char* name;
        int player_slot;
        uint8_t deploy_state;
        const char* key;
        uint8_t pilot_gagged;
        int8_t pilot_health;
        bool copilot;
        int speaker;  // -1 nothing said
    };
    // The first row is a pilot who may speak, and the rows after it take away one condition each.
    // The last adds a copilot, number 9, who speaks for the gagged pilot 11. In the key 12,1 the
    // first number is the message group and the second the number of variants, so the text can
    // only be PILOT_MSG12A.
    const chatter_case cases[] = {
        {"pilot speaks", 0, 1, "12,1", 0, 100, false, 11},
        {"player flies a fighter", 1, 1, "12,1", 0, 100, false, -1},
        {"fighter stowed", 0, 0, "12,1", 0, 100, false, -1},
        {"group 0", 0, 1, "0,1", 0, 100, false, -1},
        {"no variants", 0, 1, "12,0", 0, 100, false, -1},
        {"not a key", 0, 1, "PILOT_JUMPING", 0, 100, false, -1},
        {"gagged pilot", 0, 1, "12,1", 1, 100, false, -1},
        {"dead pilot", 0, 1, "12,1", 0, 0, false, -1},
        {"gagged pilot, copilot speaks", 0, 1, "12,1", 1, 100, true, 9},
    };
    for (const chatter_case& c : cases) {
        SCOPED_TRACE(c.name);
        SCORPION_CLASS& pilot = kit_.place<SCORPION_CLASS>(11, 11, static_cast<int16_t>(ASSIGN_FC_PILOT + 2), 61,
            c.pilot_health);
        pilot.gagged = c.pilot_gagged;
        if (c.copilot)
            kit_.place<SCORPION_CLASS>(9, 9, static_cast<int16_t>(ASSIGN_FC_COPILOT + 2), 61);
        player_craft = &craft_slots[c.player_slot];
        craft_slots[fighter_slot].deploy_state = c.deploy_state;
        EXPECT_EQ(pilot_chatter(fighter_slot, c.key), c.speaker >= 0 ? 1 : 0);
        const comm_node* const said = comm_channels[comm_first_fighter_channel + 2];
        if (c.speaker < 0) {
            EXPECT_EQ(said, nullptr);
        } else {
            ASSERT_NE(said, nullptr);
            EXPECT_EQ(said->speaker, c.speaker);
            EXPECT_EQ(said->text, "PILOT_MSG12A");
            // The voice code is picked by crew number less 9: index 2 for pilot 11, index 0 for
            // copilot 9.
            EXPECT_EQ(said->voice, std::string("DVV12A") + pilot_voice_code(c.speaker - 9) + ".WAV");
            EXPECT_EQ(said->delay, 625);
        }
        comm_messages_flush();
        // Crew are placed in room 61 anew in each pass, so they are taken out again to keep
        // earlier ones from staying in it.
        kit_.room(61).removeOccupant(&pilot);
        if (c.copilot)
            kit_.room(61).removeOccupant(kit_.record->crewMember(9));
    }
}

TEST_F(CommMessagesTest, TheMarineVoiceNamesTheSpeakersKind)
{
    struct kind_case {
        int crew_id;
        const char* voice;
    };
    // Crew number 0 is a valid speaker but has no kind letter, so its file name is one letter
    // shorter; nobody is -1, as checked after the loop.
    const kind_case cases[] = {
        {80, "DVV005AMM.WAV"},
        {60, "DVV005AMP.WAV"},
        {40, "DVV005AMF.WAV"},
        {20, "DVV005AMS.WAV"},
        {200, "DVV005AMI.WAV"},
        {160, "DVV005AMC.WAV"},
        {120, "DVV005AMG.WAV"},
        {0, "DVV005AM.WAV"},
    };
    craft_slots[person_slot].deploy_state = 1;
    for (const kind_case& c : cases) {
        SCOPED_TRACE(c.crew_id);
        craft_slots[person_slot].crew_index = static_cast<int16_t>(c.crew_id);
        EXPECT_EQ(marine_speaker(person_slot), c.crew_id);
        ASSERT_EQ(marine_chatter(person_slot, "5,1"), 1);
        ASSERT_NE(comm_channels[0], nullptr);
        EXPECT_EQ(comm_channels[0]->speaker, c.crew_id);
        EXPECT_EQ(comm_channels[0]->text, "MARINE_MSG005A");
        EXPECT_EQ(comm_channels[0]->voice, c.voice);
        comm_messages_flush();
    }
    craft_slots[person_slot].crew_index = -1;
    EXPECT_EQ(marine_speaker(person_slot), -1);
    EXPECT_EQ(marine_chatter(person_slot, "5,1"), 0);
    // The speaker is known again, so it is the deploy state of 0 that keeps the marine silent.
    craft_slots[person_slot].crew_index = 80;
    craft_slots[person_slot].deploy_state = 0;
    EXPECT_EQ(marine_chatter(person_slot, "5,1"), 0);
    EXPECT_EQ(marine_speaker(-1), -1);
    // TearDown resets the deploy state of this slot but not its crew number.
    craft_slots[person_slot].crew_index = 0;
}

}  // namespace

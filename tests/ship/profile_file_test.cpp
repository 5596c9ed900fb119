// The profile file: what a save and a load carry, the captain's log and world save beside it,
// and files that were altered, cut or hold ids that lead nowhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/config_mgr.h"
#include "core/item_defs.h"
#include "core/keyed_digest.h"
#include "core/working_dir.h"
#include "ship/craft_crew.h"
#include "ship/gamer.h"
#include "ship/markets.h"
#include "ship/profile_file.h"
#include "ship/profile_slots.h"
#include "ship/reports.h"
#include "ship/rooms.h"
#include "support/asset_classes.h"
#include "support/captured_debug_log.h"
#include "support/temp_dir.h"
#include "support/write_faults.h"

namespace {

// The order of the POWER entries matters: main life support is position 0 and auxiliary life
// support position 1, and the load test checks pointers to those two allocations. The craft models
// named in the first class have classes of their own below.
const std::string profile_test_assets =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    POWER\n    {\n        main life support, 10, 5;\n    }\n"
    "    POWER\n    {\n        auxiliary life support, 6, 0;\n    }\n"
    "    CRAFTS { fighter, alliance, DART.3D, 0, 1 }\n"
    "    CRAFTS { shuttle, alliance, FERRY.3D, 0, 1 }\n"
    "    CRAFTS { gv, alliance, ROVER.3D, 0, 1 }\n"
    "    CREW\n    {\n        Officer, 2, 0,\n        FO, CMO;\n    }\n"
    "    CREW\n    {\n        Pilot, 2, 0,\n        Scorpion, Nightwing;\n    }\n"
    "    CREW { Syseng, 4, 4 }\n    CREW { Medic, 2, 2 }\n"
    "    CREW\n    {\n        Marine, 3, 3,\n        2, 1, 0, 0, 0, 0, 0;\n    }\n"
    "    CREW { Guest, 2, 1 }\n}\n"
    "CLASS\n{\n    ASSET { fighter, alliance, DART, DART.3D, 0 }\n}\n"
    "CLASS\n{\n    ASSET { shuttle, alliance, FERRY, FERRY.3D, 0 }\n}\n"
    "CLASS\n{\n    ASSET { gv, alliance, ROVER, ROVER.3D, 0 }\n}\n";

constexpr const char* profile_test_path = "save/player0.sgd";

// A record with its crew in the rooms of the interior, queued and given reports.
std::unique_ptr<GAMER_CLASS> profile_test_record()
{
    auto record = std::make_unique<GAMER_CLASS>();
    std::snprintf(record->assetModel, sizeof record->assetModel, "SHIP.3D");
    std::snprintf(record->name, sizeof record->name, "JANE ROE");
    record->clock = 18544140;
    record->cargo[26] = 40;
    for (int i = 0; i < gamer_ship_systems; ++i)
        ship_system_init(record->systems[i], static_cast<int16_t>(i), static_cast<int16_t>(i));
    for (int n = 0; n < craft_records_per_kind; ++n) {
        record->fighters[n].init(n);
        record->shuttles[n].init(n);
        record->vehicles[n].init(n);
        // An identity order keeps each entry a valid fighter number; a load refuses one that is
        // out of range, such as 40.
        record->bayOrder[n] = static_cast<uint8_t>(n);
    }
    // Crew and rooms must exist before the loop below looks both up, and the systems need the
    // rooms they are placed in.
    record->createCrew();
    record->buildRooms();
    record->placeSystems();
    // Pairs of crew position and room id.
    const int16_t places[][2] = {{0, 3}, {1, 30}, {2, 32}, {9, 59}, {17, 9}, {67, 17}, {87, 10}, {127, 12}};
    for (const auto& [slot, room] : places)
        record->crewMember(slot)->setLocation(record->rooms.at(room));
    // Leaves this person in the middle of a walk, so that a stored destination is part of what a
    // load has to restore.
    record->crewMember(17)->setDestination(room_engineering);
    for (const int id : {164, 183, 200}) {
        auto* entry = new COMLST_ENTRY{static_cast<int16_t>(id), 3, "REPORT " + std::to_string(id), "DVV1", ""};
        record->commList.append(entry);
    }
    record->checkList.append(new CHKLST_ENTRY{164, 0, 0});
    // The negative value checks that the stored arguments keep their sign.
    record->checkList.append(new CHKLST_ENTRY{12, -3, 7});
    return record;
}

// The bytes of the record's main block, so that one comparison covers whatever writeBlock stores.
// Rooms, persons and reports are compared through the helpers below.
std::string profile_test_image(const GAMER_CLASS& record)
{
    std::ostringstream out(std::ios::binary);
    record.writeBlock(out);
    return out.str();
}

// The stored record of each crew position.
std::vector<std::string> profile_test_persons(const GAMER_CLASS& record)
{
    std::vector<std::string> persons;
    // Each position is used without a null check, so createCrew must have run on the record.
    for (const auto& person : record.crew) {
        std::ostringstream out(std::ios::binary);
        person->save(out);
        persons.push_back(out.str());
    }
    return persons;
}

// Each room: id, name, capacity, links, exits, occupants in list order and its systems (a load
// places them in id order).
std::string profile_test_rooms(GAMER_CLASS& record)
{
    std::ostringstream out;
    // The lists carry their own cursor, which is why the record cannot be const here. Each loop
    // rewinds first, so earlier use does not matter.
    for (record.rooms.rewind(); !record.rooms.atEnd(); record.rooms.next()) {
        LOCATION& room = *record.rooms.current();
        // The pointers are written as yes or no, since addresses differ between records. The
        // condition test asks whether the room points into its own record; after a load, a room
        // still tied to another record would show here.
        out << room.getId() << ' ' << room.name() << ' ' << room.capacity << ' ' << room.baseCaps << ' '
            << (room.conditionWord == &record.condition) << ' ' << (room.environmentSystem != nullptr) << " >";
        for (room.exits.rewind(); !room.exits.atEnd(); room.exits.next())
            out << ' ' << room.exits.current()->getId();
        // The set sorts the ids, so the order in which systems were placed does not count.
        // Occupants below keep their list order, which does.
        std::set<int16_t> systems;
        for (room.systems.rewind(); !room.systems.atEnd(); room.systems.next())
            systems.insert(room.systems.current()->system_id);
        out << " |";
        for (const int16_t id : systems)
            out << ' ' << id;
        out << " |";
        for (room.occupants.rewind(); !room.occupants.atEnd(); room.occupants.next())
            out << ' ' << room.occupants.current()->getCrewId();
        out << '\n';
    }
    return out.str();
}

std::vector<int16_t> profile_test_reports(GAMER_CLASS& record)
{
    std::vector<int16_t> ids;
    for (record.commList.rewind(); !record.commList.atEnd(); record.commList.next())
        ids.push_back(record.commList.current()->messageId);
    return ids;
}

// Holds two records built alike: saved_ writes the files and running_ loads them, the latter also
// being the global record. Both work in a temporary folder, and a test must make them differ
// before a load can prove anything.
class ProfileFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        items_.assign(item_def_count, ItemDef{});
        item_defs = items_.data();
        // The item table and the asset classes are in place before the records are built from
        // them.
        test_support::parse_asset_classes(profile_test_assets.c_str());
        working_dir = dir_.path().string();
        saved_ = profile_test_record();
        running_ = profile_test_record();
        gamer = running_.get();
    }

    void TearDown() override
    {
        // Cleared first, so the global pointer never refers to a record already destroyed.
        gamer = nullptr;
        saved_.reset();
        running_.reset();
        working_dir.clear();
        asset_manager.parse("");
        item_defs = nullptr;
    }

    std::string file(const char* relative) const { return dir_.read(relative); }
    bool exists(const char* relative) const { return std::filesystem::exists(dir_.path() / relative); }

    // The file's content after its digest line, and the file again signed.
    std::string content() const { return file(profile_test_path).substr(digest_content_offset); }
    // Signing again makes an altered body pass the digest, so a refusal has to come from the
    // checks behind it.
    void write_signed(const std::string& body) const { dir_.write(profile_test_path, digest_sign_buffer(body)); }

    // The running record loads the file, refuses it with a logged line (holding `logged` when
    // given) and is left as it was and still works.
    void expect_refused(const std::string& why, const std::string& logged)
    {
        // Both pictures are taken before the attempt, so the comparison holds whatever state
        // earlier cases left the record in.
        const std::string image = profile_test_image(*running_);
        const std::string rooms = profile_test_rooms(*running_);
        EXPECT_EQ(running_->loadProfile(0), 1) << why;
        EXPECT_EQ(profile_test_image(*running_), image) << why;
        EXPECT_EQ(profile_test_rooms(*running_), rooms) << why;
        // A search and a step follow the links between rooms and would stumble if the refused load
        // had replaced some of them.
        EXPECT_NE(running_->rooms.at(3)->findRoom(room_engineering), nullptr) << why;
        running_->crewMember(17)->walkStep();
        const std::string log = file("FatalError.log");
        // An empty `logged` accepts whatever line was written; otherwise the log must hold that
        // text.
        EXPECT_TRUE(logged.empty() ? !log.empty() : log.find(logged) != std::string::npos) << why << ": " << log;
        // The log is removed so that a line from this case cannot satisfy the next one.
        std::filesystem::remove(dir_.path() / "FatalError.log");
    }

    test_support::TempDir dir_;
    // Declared after dir_ and therefore undone before it: the working folder is left before the
    // temporary folder is removed.
    test_support::ScopedWorkingDir in_dir_{dir_.path()};
    std::vector<ItemDef> items_;
    std::unique_ptr<GAMER_CLASS> saved_;
    std::unique_ptr<GAMER_CLASS> running_;
};

TEST_F(ProfileFileTest, ALoadGivesBackWhatWasSaved)
{
    // A phase other than 0 makes the reset by the save visible; the same is done before the load.
    gamer_tick_phase = 4;
    ASSERT_EQ(saved_->saveProfile(0), 0);
    EXPECT_EQ(gamer_tick_phase, 0) << "the save finishes the minute";
    // Both records are built alike, so without these changes a load that did nothing would pass
    // the comparisons.
    running_->clock = 5;
    running_->commList.clear();
    gamer_tick_phase = 3;
    ASSERT_EQ(running_->loadProfile(0), 0);
    EXPECT_EQ(gamer_tick_phase, 0) << "a loaded record starts a fresh minute";
    EXPECT_EQ(profile_test_image(*running_), profile_test_image(*saved_));
    const std::vector<std::string> persons = profile_test_persons(*saved_);
    const std::vector<std::string> loaded = profile_test_persons(*running_);
    for (size_t position = 0; position < persons.size(); ++position) {
        // Comparing inside EXPECT_TRUE keeps the binary records out of a failure message, which
        // names the position instead.
        EXPECT_TRUE(loaded[position] == persons[position]) << "crew position " << position;
    }
    EXPECT_EQ(profile_test_rooms(*running_), profile_test_rooms(*saved_));
    EXPECT_EQ(profile_test_reports(*running_), (std::vector<int16_t>{200, 183, 164})) << "the queue comes back reversed";
    ASSERT_EQ(running_->checkList.count(), 2);
    EXPECT_TRUE(running_->reportGiven(164, 0, 0));
    EXPECT_TRUE(running_->reportGiven(12, -3, 7));
    const PERSON_CLASS& walker = *running_->crewMember(17);
    // The expected pointers come from running_, not saved_: stored ids have to be turned back into
    // the loading record's own rooms.
    EXPECT_EQ(walker.getLocation(), running_->rooms.at(saved_->crewMember(17)->getCurrentLocationId()));
    EXPECT_EQ(walker.destination, running_->rooms.at(room_engineering));
    // A system holds a pointer into the power allocations, which a file cannot carry, so a load
    // must aim it again by the consumer's place in the class.
    EXPECT_EQ(running_->systems[14].output_factor, &running_->powerAllocation[0]) << "main life support";
    EXPECT_EQ(running_->systems[5].output_factor, &running_->powerAllocation[1]) << "auxiliary life support";
    EXPECT_EQ(running_->crew[37]->getLocation(), nullptr) << "the hidden engineers are in no room";
}

// A first game has no profile, captain's log or world save yet: each is named in the debug log with
// its path.
TEST_F(ProfileFileTest, FilesNotMadeYetAreNamedInTheDebugLog)
{
    const test_support::CapturedDebugLog log(0);
    // The load looks for the profile. The save then looks for the log and the world save, since a
    // profile carries both.
    EXPECT_EQ(running_->loadProfile(0), 1);
    ASSERT_EQ(saved_->saveProfile(0), 0);
    const std::string text = log.text();
    for (const char* relative : {profile_test_path, "save/player.log", "save/player.sav"}) {
        EXPECT_NE(text.find("File not found: " + (dir_.path() / relative).string() + "\n"), std::string::npos)
            << relative << ": " << text;
    }
}

TEST_F(ProfileFileTest, ProfileNinetyNineIsNeverWritten)
{
    // The call reports success, yet not even the folder is made.
    EXPECT_EQ(saved_->saveProfile(99), 0);
    EXPECT_FALSE(exists("save"));
}

TEST_F(ProfileFileTest, TheCaptainsLogTravelsInPieces)
{
    // At 300 characters this record is longer than one piece can hold.
    const std::string long_record(300, 'L');
    dir_.write("save/player.log", long_record + '\0' + "SHORT" + '\0');
    ASSERT_EQ(saved_->saveProfile(0), 0);
    std::filesystem::remove(dir_.path() / "save/player.log");
    ASSERT_EQ(running_->loadProfile(0), 0);
    // A piece takes at most 254 characters and ends with its own zero, so the 300 come back as
    // records of 254 and 46. The short one is unchanged.
    EXPECT_EQ(file("save/player.log"), long_record.substr(0, 254) + '\0' + long_record.substr(254) + '\0' + "SHORT" + '\0');

    std::filesystem::remove(dir_.path() / "save/player.log");
    ASSERT_EQ(saved_->saveProfile(0), 0);
    // Written after the save, so the load has a file to remove; without it the check would pass
    // for a load that ignores the log.
    dir_.write("save/player.log", "STALE");
    ASSERT_EQ(running_->loadProfile(0), 0);
    EXPECT_FALSE(exists("save/player.log")) << "a profile saved without a log leaves none";
}

TEST_F(ProfileFileTest, AWorldSaveOfLessThanTwoBytesIsNone)
{
    // The explicit length of 10 keeps the zero inside the string. The three cases have 0, 1 and 10
    // bytes, on both sides of the limit of two.
    for (const std::string& world : {std::string(), std::string("W"), std::string("WORLD\0SAVE", 10)}) {
        std::filesystem::remove(dir_.path() / "save/player.sav");
        // In the empty case no file is written at all, so it stands for a world save that is
        // missing.
        if (!world.empty())
            dir_.write("save/player.sav", world);
        ASSERT_EQ(saved_->saveProfile(0), 0);
        dir_.write("save/player.sav", "STALE");
        ASSERT_EQ(running_->loadProfile(0), 0);
        if (world.size() < 2) {
            EXPECT_FALSE(exists("save/player.sav")) << world.size();
        } else {
            EXPECT_EQ(file("save/player.sav"), world);
        }
    }
}

TEST_F(ProfileFileTest, AnAlteredByteFailsTheDigest)
{
    ASSERT_EQ(saved_->saveProfile(0), 0);
    std::string bytes = file(profile_test_path);
    // Changes one bit behind the digest line, so the content no longer matches its signature.
    bytes[digest_content_offset + 40] ^= 1;
    dir_.write(profile_test_path, bytes);
    const std::string image = profile_test_image(*running_);
    EXPECT_EQ(running_->loadProfile(0), 1);
    EXPECT_NE(file("FatalError.log").find("Savegame authenticity verification failed"), std::string::npos);
    EXPECT_EQ(profile_test_image(*running_), image);
}

TEST_F(ProfileFileTest, MissingFileOrAnotherTagIsNotLoaded)
{
    // Slot 3 was never saved, so this is the missing file.
    EXPECT_EQ(running_->loadProfile(3), 1);
    ASSERT_EQ(saved_->saveProfile(0), 0);
    std::string body = content();
    // The first byte belongs to the tag. With the body signed again, only the tag can cause the
    // refusal.
    body[0] ^= 1;
    write_signed(body);
    EXPECT_EQ(running_->loadProfile(0), 1);
}

TEST_F(ProfileFileTest, IdsThatLeadNowhereAreRefused)
{
    // This room is in no record, so an exit to it is saved as an id that no room in the file has.
    // It is declared outside the loop because the spoiled records point to it.
    LOCATION stray(120, 1, 0, "STRAY", -1, nullptr, nullptr);
    struct Case {
        const char* name;
        const char* logged;
        // Damages the record in memory before it is saved, so the file is well formed and
        // correctly signed and only the ids are wrong.
        std::function<void(GAMER_CLASS&)> spoil;
    };
    // The logged text names the check each case should meet, which shows that it was not refused
    // earlier for another reason. Room 2 is already an exit of room 3, so adding it again gives a
    // duplicate.
    const Case cases[] = {
        {"room id 500", "room 500 is out of place", [](GAMER_CLASS& r) { r.rooms.at(5)->id = 500; }},
        {"a room given twice", "room 5 is out of place", [](GAMER_CLASS& r) { r.rooms.at(6)->id = 5; }},
        {"an exit to a missing room", "a room the file does not hold",
         [&stray](GAMER_CLASS& r) { r.rooms.at(3)->addExit(&stray); }},
        {"an exit to itself", "to itself or one given twice",
         [](GAMER_CLASS& r) { r.rooms.at(3)->addExit(r.rooms.at(3)); }},
        {"an exit given twice", "to itself or one given twice",
         [](GAMER_CLASS& r) { r.rooms.at(3)->addExit(r.rooms.at(2)); }},
        {"a loop of rooms", "closes a loop",
         [](GAMER_CLASS& r) {
             // Exits have to form a tree: from 3 to 5 and back to 3 would lead in a circle.
             r.rooms.at(3)->addExit(r.rooms.at(5));
             r.rooms.at(5)->addExit(r.rooms.at(3));
         }},
        {"a person in room 500", "crew member 1 is in room 500",
         [](GAMER_CLASS& r) { r.crewMember(1)->locationId = 500; }},
        {"a system in room 500", "system 3 is in room 500", [](GAMER_CLASS& r) { r.systems[3].reserved_b = 500; }},
        {"report speaker 250", "speaker 250",
         [](GAMER_CLASS& r) { r.commList.append(new COMLST_ENTRY{310, 250, "HELLO", "", ""}); }},
        {"bay order 40", "holds fighter 40", [](GAMER_CLASS& r) { r.bayOrder[2] = 40; }},
        {"shuttle team 20", "carries a team or vehicle", [](GAMER_CLASS& r) { r.shuttles[1].team = 20; }},
        {"shuttle vehicle 16", "carries a team or vehicle", [](GAMER_CLASS& r) { r.shuttles[1].vehicle = 16; }},
        {"hardpoint item 5000", "an unknown item", [](GAMER_CLASS& r) { r.vehicles[0].loadout[3] = 5000; }},
    };
    for (const Case& c : cases) {
        // A fresh record for each case keeps the damage from adding up.
        auto record = profile_test_record();
        c.spoil(*record);
        // The save writes the bad ids without complaint; the checks belong to the load.
        ASSERT_EQ(record->saveProfile(0), 0) << c.name;
        expect_refused(c.name, c.logged);
    }
}

TEST_F(ProfileFileTest, AFileCutAtAnyPartIsRefused)
{
    dir_.write("save/player.log", std::string("ENTRY") + '\0');
    ASSERT_EQ(saved_->saveProfile(0), 0);
    const std::string body = content();
    // The parts' ends, from the sizes the record's own writers give.
    std::ostringstream lists(std::ios::binary);
    // Written to memory only for its length, which gives the end of the lists without a number
    // fixed here.
    saved_->saveLists(lists);
    std::ostringstream market_part(std::ios::binary);
    markets_save(market_part);
    // The header and the record block have fixed sizes, 36 and 75626 bytes, so the block ends at
    // 75662. A change to the stored layout has to be made here too.
    const size_t header = 36;
    const size_t record_end = header + 75626;
    // Both report lists end with '#'. The search starts behind the record block, because its
    // binary data may hold the same byte.
    const size_t reports_end = body.find('#', record_end) + 1;
    const size_t given_end = body.find('#', reports_end) + 1;
    size_t persons_size = 0;
    for (const std::string& person : profile_test_persons(*saved_))
        persons_size += person.size();
    const size_t lists_end = record_end + lists.str().size();
    // The persons come last in the lists, so taking their size from the end gives the end of the
    // rooms.
    const size_t rooms_end = lists_end - persons_size;
    const size_t markets_end = lists_end + market_part.str().size();
    const size_t log_end = body.size();
    // The cuts fall inside the header, at the end of each part and one byte before some of those
    // ends. A cut exactly between two parts is the harder one to notice, as nothing before it is
    // broken.
    for (const size_t end : {size_t{0}, size_t{20}, header, record_end, reports_end, given_end, rooms_end - 1,
                             rooms_end, lists_end - 1, lists_end, markets_end - 1, markets_end, log_end - 1}) {
        write_signed(body.substr(0, end));
        // Which check notices depends on the place of the cut, so no particular text is asked for.
        expect_refused("cut at " + std::to_string(end), "");
    }
}

TEST_F(ProfileFileTest, AFailedWriteKeepsTheOldFile)
{
    ASSERT_EQ(saved_->saveProfile(0), 0);
    // A folder at the path of the temporary file makes it impossible to open, so the write fails
    // before the old profile is replaced.
    std::filesystem::create_directories(dir_.path() / "save/player0.sgd.tmp");
    // The new clock would show up after the load if the failed save had reached the file.
    saved_->clock = 1;
    EXPECT_EQ(saved_->saveProfile(0), 1);
    ASSERT_EQ(running_->loadProfile(0), 0);
    EXPECT_EQ(running_->clock, 18544140);
}

// The file is signed in memory and put on disk in one pass, so a disk filling up at any byte of
// it leaves the old profile.
TEST_F(ProfileFileTest, TheFileIsWrittenOnceAndADiskFillingUpKeepsTheOldOne)
{
    loaded_profile_slot = -1;  // no world save is written beside it
    size_t size = 0;
    {
        // With this limit nothing is refused and the bytes are only counted. A count equal to the
        // file's size means that each byte was written once.
        const test_support::WriteFault counting(SIZE_MAX);
        ASSERT_EQ(saved_->saveProfile(0), 0);
        size = file(profile_test_path).size();
        EXPECT_EQ(counting.written(), size) << "the profile went to disk more than once";
    }
    saved_->clock = 1;
    // The limits are nothing, one byte, half the file and all but the last byte; the last fails
    // only at the very end of the write.
    for (const size_t room : {size_t{0}, size_t{1}, size / 2, size - 1}) {
        SCOPED_TRACE(room);
        const test_support::WriteFault full(room);
        testing::internal::CaptureStderr();
        EXPECT_EQ(saved_->saveProfile(0), 1);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not save"), std::string::npos);
        // A partial temporary file must not stay behind.
        EXPECT_FALSE(exists("save/player0.sgd.tmp"));
    }
    ASSERT_EQ(running_->loadProfile(0), 0);
    EXPECT_EQ(running_->clock, 18544140);
}

// A profile saved beside a world save that failed would resume the new record in an older world.
TEST_F(ProfileFileTest, AWorldSaveThatFailsKeepsTheOldProfile)
{
    ASSERT_EQ(saved_->saveProfile(0), 0);
    const std::string old_profile = file(profile_test_path);
    // With the slot loaded equal to the slot saved, the save also writes the world save, and does
    // so before the profile.
    loaded_profile_slot = 0;
    saved_->clock = 1;
    const test_support::WriteFault full(0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(saved_->saveProfile(0), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    // Put back before the checks, since this global outlives the test.
    loaded_profile_slot = -1;
    EXPECT_EQ(full.refused(), 1) << "the profile was written after its world save failed";
    EXPECT_NE(said.find("player.sav"), std::string::npos) << said;
    EXPECT_EQ(file(profile_test_path), old_profile);
}

// The log and world save a profile carries go back on disk before the record is taken; where the
// disk has no room for them, or the folder cannot be written, the profile is whole all the same:
// they are held for the world's load and the next save, and the files on disk stay as they were.
// A profile listed is only read.
TEST_F(ProfileFileTest, ALoadWhoseWorldSaveCannotBeWrittenHoldsItInMemory)
{
    dir_.write("save/player.log", std::string("SAVED LOG\0", 10));
    dir_.write("save/player.sav", "SAVED WORLD");
    ASSERT_EQ(saved_->saveProfile(0), 0);
    // The files now differ from what the profile carries, so it is clear which of the two a load
    // leaves on disk.
    dir_.write("save/player.log", "RUNNING LOG");
    dir_.write("save/player.sav", "RUNNING WORLD");
    running_->clock = 5;

    GAMER_CLASS listed(GAMER_CLASS::staging{});
    // Reads the same file as a load but into a separate record, and must leave the log and world
    // save on disk alone.
    ASSERT_EQ(profile_read_record(listed, profile_relative_path(0)), 0);
    EXPECT_EQ(profile_test_image(listed), profile_test_image(*saved_));
    EXPECT_EQ(file("save/player.sav"), "RUNNING WORLD") << "a listing wrote the world save";
    EXPECT_EQ(file("save/player.log"), "RUNNING LOG");

    // Room for the 10 bytes of the log but not the world save, then room for neither.
    for (const size_t room : {size_t{10}, size_t{14}, size_t{0}}) {
        // With 14 bytes the log takes 10 and leaves 4 for the 11 of the world save, so that write
        // fails partway and the old file must still survive.
        SCOPED_TRACE(room);
        {
            // The inner block ends the limit before the files are checked and the log is written
            // again below.
            const test_support::WriteFault full(room);
            testing::internal::CaptureStderr();
            EXPECT_EQ(running_->loadProfile(0), 0);
            testing::internal::GetCapturedStderr();
        }
        EXPECT_EQ(profile_test_image(*running_), profile_test_image(*saved_));
        EXPECT_EQ(file("save/player.sav"), "RUNNING WORLD");
        // Taking the held world save also empties it, so the next round cannot pass on what this
        // one left.
        EXPECT_EQ(profile_take_held_world_save(), std::optional<std::string>("SAVED WORLD"));
        EXPECT_EQ(profile_take_held_world_save(), std::nullopt) << "handed over once";
        if (room >= 10) {
            EXPECT_EQ(profile_held_log(), nullptr);
            EXPECT_EQ(file("save/player.log"), std::string("SAVED LOG\0", 10));
            // Puts the running log back so the next round starts with the same files.
            dir_.write("save/player.log", "RUNNING LOG");
        } else {
            ASSERT_NE(profile_held_log(), nullptr);
            EXPECT_EQ(*profile_held_log(), std::string("SAVED LOG\0", 10));
        }
    }
    // Saved again with room, the profile carries the log it was read with, not the stale file's.
    ASSERT_EQ(running_->saveProfile(1), 0);
    dir_.write("save/player.log", "");
    ASSERT_EQ(saved_->loadProfile(1), 0);
    EXPECT_EQ(file("save/player.log"), std::string("SAVED LOG\0", 10));
    // Once the log is on disk again nothing is held, and later saves read the file.
    EXPECT_EQ(profile_held_log(), nullptr);
}

TEST_F(ProfileFileTest, TheCurrentProfileIsTheSettingsOne)
{
    ASSERT_TRUE(config_mgr.setupDefaults());
    ASSERT_EQ(saved_->saveProfile(0), 0);
    // 12 is out of range: the load uses slot 0 and also writes that number back to the settings.
    config_mgr.setPlayerProfile(12);
    EXPECT_EQ(running_->loadCurrentProfile(), 0) << "a profile number above 9 becomes 0";
    EXPECT_EQ(config_mgr.getPlayerProfile(), 0);

    config_mgr.setPlayerProfile(4);
    // Cleared first so that the value set by the failed load can be seen.
    config_mgr.setExitOption(0);
    EXPECT_EQ(running_->loadCurrentProfile(), 1);
    EXPECT_EQ(config_mgr.getExitOption(), 16384) << "no usable profile sends the game to the profile choice";

    // Here 1 means saved, the reverse of saveProfile. The load after it succeeds on slot 4, which
    // had no file before.
    EXPECT_EQ(saved_->saveCurrentProfile(), 1);
    EXPECT_EQ(running_->loadCurrentProfile(), 0);
}

TEST_F(ProfileFileTest, ARestoredSlotReplacesTheRunningRecordAndADamagedOneLeavesIt)
{
    ASSERT_TRUE(config_mgr.setupDefaults());
    config_mgr.setPlayerProfile(0);
    // The slot functions act on the global record, so it is pointed at saved_ for the save.
    gamer = saved_.get();
    profile_slot_save(4, "KEEP THIS");
    std::string label;
    // The name is given with a backslash and leads to the same file that is read with a slash
    // below.
    ASSERT_TRUE(profile_read_name("save\\player0.sg4", label));
    EXPECT_EQ(label, "KEEP THIS");

    // Ownership is given up because the slot load replaces the global record; afterwards running_
    // takes over whichever record is current.
    gamer = running_.release();
    ASSERT_TRUE(profile_slot_load(4)) << file("FatalError.log");
    running_.reset(gamer);
    EXPECT_EQ(profile_test_image(*running_), profile_test_image(*saved_));

    std::string bytes = file("save/player0.sg4");
    // One changed bit in the middle is enough to refuse even the name, so the label is not read
    // without checking the file.
    bytes[bytes.size() / 2] ^= 0x20;
    dir_.write("save/player0.sg4", bytes);
    EXPECT_FALSE(profile_read_name("save\\player0.sg4", label));
    EXPECT_FALSE(profile_slot_load(4));
    EXPECT_EQ(gamer, running_.get()) << "the running game stays";
    EXPECT_FALSE(profile_slot_load(7)) << "a slot never written";
}

}  // namespace

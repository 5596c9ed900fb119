/*
 * Checks the platform layer's file-name matching, directory listing and locking primitives. Name
 * patterns are tried first on plain strings and then through a listing of a temporary directory.
 * The waits given 0 only poll, so these tests run on one thread without blocking. One semaphore
 * test uses a second thread to check that a release reaches a waiter.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/sys/file_search.h"
#include "platform/sys/sync.h"
#include "support/temp_dir.h"

namespace {

TEST(FileSearch, MatchesWildcardsWithoutRegardToCase)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A question mark takes exactly one character, so "player?.sgd" refuses "player12.sgd". A star
    // may take none, so "*" matches an empty name, while an empty pattern does not match "x".
    for (const Case c : {Case{"*.des", "MISSION1.DES", true}, Case{"player?.sgd", "PLAYER3.SGD", true},
             Case{"player?.sgd", "player12.sgd", false}, Case{"*", "", true}, Case{"a*b*c", "aXbYbZc", true},
             Case{"a*b*c", "aXbYbZ", false}, Case{"", "x", false}, Case{"**x", "abx", true}}) {
        EXPECT_EQ(platform::file_name_matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
    }
}

TEST(FileSearch, ListsMatchingFilesOnly)
{
    const test_support::TempDir dir;
    dir.write("b.des", "");
    dir.write("A.DES", "");
    dir.write("c.txt", "");
    // This makes a directory whose own name matches *.des; the expected list leaves it out.
    dir.write("sub.des/inner", "");
    EXPECT_EQ(platform::find_files(dir.path().string(), "*.des"), (std::vector<std::string>{"A.DES", "b.des"}));
    EXPECT_TRUE(platform::find_files((dir.path() / "missing").string(), "*").empty());
}

TEST(Semaphore, CountsUpToItsMaximum)
{
    platform::Semaphore semaphore(0, 2);
    EXPECT_FALSE(semaphore.wait(0));
    EXPECT_TRUE(semaphore.release(2));
    // The count already stands at its maximum of 2. The refused release adds nothing, so two waits
    // succeed below and the third fails.
    EXPECT_FALSE(semaphore.release());
    EXPECT_TRUE(semaphore.wait(0));
    EXPECT_TRUE(semaphore.wait(0));
    EXPECT_FALSE(semaphore.wait(0));
}

TEST(Semaphore, WakesAWaitingThread)
{
    platform::Semaphore semaphore(0, 1);
    // The order of wait and release does not matter, because the count keeps an early release. The
    // lambda borrows the semaphore, so the join must come before it leaves scope.
    std::thread waiter([&semaphore] { EXPECT_TRUE(semaphore.wait()); });
    semaphore.release();
    waiter.join();
}

TEST(Event, AutomaticResetClearsOnWaitManualDoesNot)
{
    platform::Event automatic(false, true);
    EXPECT_TRUE(automatic.wait(0));
    EXPECT_FALSE(automatic.wait(0));

    platform::Event manual(true, false);
    EXPECT_FALSE(manual.wait(0));
    manual.set();
    EXPECT_TRUE(manual.wait(0));
    EXPECT_TRUE(manual.wait(0));
    manual.reset();
    EXPECT_FALSE(manual.wait(0));
}

TEST(CriticalSection, TheOwnerMayEnterAgain)
{
    platform::CriticalSection section;
    section.enter();
    EXPECT_TRUE(section.try_enter());
    section.leave();
    section.leave();
}

}  // namespace

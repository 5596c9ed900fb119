/*
 * Checks how the file layer finds names in directories and ZIP archives and which bytes its files
 * return. A test writes a tree into a temporary directory, calls start() to enter it and start the
 * layer, then reads through VfsFile or read_whole. Archives are built in memory by make_zip, so
 * their names and contents stand in the test itself. The layer's state is shared by the whole
 * process, so the fixture shuts it down after each test.
 */
#include "core/file_layer.h"

#include "support/temp_dir.h"

#include <zlib.h>

#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One file to be packed; the name goes into the archive exactly as written here, case included.
struct ZipEntry {
    std::string name;
    std::string data;
    bool deflate;
};

// Low byte first, as ZIP stores its numbers.
void put16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Low half first: 0x04034b50 comes out as the bytes 50 4b 03 04, the "PK" mark of a ZIP entry.
void put32(std::string& out, unsigned long value)
{
    put16(out, value & 0xFFFF);
    put16(out, (value >> 16) & 0xFFFF);
}

std::string raw_deflate(const std::string& data)
{
    z_stream stream{};
    // Negative window bits give a bare deflate stream without zlib's header and checksum, which is
    // what a ZIP entry holds.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so the single Z_FINISH call below has room to
    // complete.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the buffer down to the bytes really produced; the rest is only padding.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A ZIP archive built byte by byte: stored or deflated entries, no extra fields.
std::string make_zip(const std::vector<ZipEntry>& entries)
{
    std::string zip;
    std::string central;
    for (const ZipEntry& entry : entries)
    {
        // Taken over the unpacked data for both methods, since a reader checks it after unpacking.
        const unsigned long crc =
            crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size()));
        const std::string stored = entry.deflate ? raw_deflate(entry.data) : entry.data;
        const unsigned method = entry.deflate ? 8 : 0;
        // Must be taken before the entry is appended: the central directory points back to this
        // start of the local header.
        const unsigned long offset = zip.size();

        put32(zip, 0x04034b50);
        put16(zip, 20);
        put16(zip, 0);
        put16(zip, method);
        put16(zip, 0);
        put16(zip, 0x21);
        put32(zip, crc);
        // Packed size first, then unpacked size; for a stored entry the two are equal.
        put32(zip, stored.size());
        put32(zip, entry.data.size());
        put16(zip, entry.name.size());
        put16(zip, 0);
        zip += entry.name;
        zip += stored;

        // The directory record repeats the local header's values. It is collected separately
        // because the directory has to follow the last entry, while the offset is known here.
        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0);
        put16(central, method);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, stored.size());
        put32(central, entry.data.size());
        put16(central, entry.name.size());
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += entry.name;
    }
    // Taken before the directory is appended, for the closing record to point at.
    const unsigned long central_offset = zip.size();
    zip += central;
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    // The count is written twice, for this disk and for the whole archive, which are the same in a
    // one-part archive.
    put16(zip, entries.size());
    put16(zip, entries.size());
    put32(zip, central.size());
    put32(zip, central_offset);
    put16(zip, 0);
    return zip;
}

// A missing file gives a marker text instead of an empty string, so it cannot be mistaken for an
// empty file. The bytes are copied while the file object is still alive.
std::string read_whole(std::string_view name)
{
    VfsFile file(name);
    const auto data = file.readAll();
    if (!data)
        return "<not found>";
    return std::string(reinterpret_cast<const char*>(data->data()), data->size());
}

// A data tree in a temporary working directory with the layer started on it.
class FileLayerTest : public ::testing::Test {
protected:
    // Enters the tree only when called, so a test can write its files first or work from another
    // directory before that.
    void start()
    {
        cwd_.emplace(tree_.path());
        ASSERT_TRUE(fsmgr_init());
    }

    // Also runs after tests that have already shut the layer down, so a second shutdown must be
    // harmless.
    void TearDown() override
    {
        fsmgr_shutdown();
    }

    // Declared before cwd_, so the tree is destroyed only after the working directory object that
    // refers to it.
    test_support::TempDir tree_;
    std::optional<test_support::ScopedWorkingDir> cwd_;
};

TEST_F(FileLayerTest, RequestsFindStoredNamesOfAnyCase)
{
    tree_.write("tables/deep/objdefs.dat", "lower");
    tree_.write("Mixed.Ini", "mixed");
    start();

    // The file lies two directories down, yet it is requested by its bare name.
    for (const char* request : {"OBJDEFS.DAT", "objdefs.dat", "ObjDefs.Dat"})
    {
        EXPECT_TRUE(fsmgr_exists(request)) << request;
        EXPECT_EQ(read_whole(request), "lower") << request;
    }
    EXPECT_EQ(read_whole("MIXED.INI"), "mixed");
    VfsFile file("objdefs.dat");
    // The name is reported in upper case, whatever case was requested or stored.
    EXPECT_EQ(file.name(), "OBJDEFS.DAT");
    EXPECT_FALSE(fsmgr_exists("missing.dat"));
    EXPECT_FALSE(VfsFile("missing.dat").isOpen());
}

TEST_F(FileLayerTest, SearchOrderPrefersDirectoriesVisitedLaterThenArchivesInMountOrder)
{
    // Visiting order: ".", "a", "a/deep", "b"; directories are searched in reverse.
    tree_.write("both.txt", "working dir");
    tree_.write("a/both.txt", "a");
    tree_.write("root_and_sub.txt", "working dir");
    // "a/deep" is visited after ".", so its copy wins over the one in the working directory.
    tree_.write("a/deep/root_and_sub.txt", "a/deep");
    tree_.write("a/sibling.txt", "a");
    // Differs from a/sibling.txt only in case, so both compete for one name; "b" is visited later
    // and wins.
    tree_.write("b/SIBLING.TXT", "b");
    tree_.write("a/nested.txt", "a");
    tree_.write("a/deep/nested.txt", "a/deep");
    // Archives: those of a subdirectory come before the working directory's own.
    tree_.write("a/first.zip", make_zip({{"zipped.dat", "a/first.zip", false},
                                         {"shadowed.dat", "a/first.zip", true},
                                         {"inner/path.dat", "inner", false}}));
    tree_.write("last.zip", make_zip({{"ZIPPED.DAT", "last.zip", false},
                                      {"only_last.dat", std::string(5000, 'x'), true}}));
    // A plain file in a directory wins over an archived one, so this hides the copy in
    // a/first.zip.
    tree_.write("b/shadowed.dat", "b dir");
    start();

    // Most contents name the place they lie in, so a failure shows which copy was picked. PATH.DAT
    // is not found because, unlike files in real subdirectories, an archive entry with a path
    // cannot be reached by its bare name.
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"BOTH.TXT", "a"},
        {"ROOT_AND_SUB.TXT", "a/deep"},
        {"SIBLING.TXT", "b"},
        {"NESTED.TXT", "a/deep"},
        {"ZIPPED.DAT", "a/first.zip"},
        {"SHADOWED.DAT", "b dir"},
        {"ONLY_LAST.DAT", std::string(5000, 'x')},
        {"PATH.DAT", "<not found>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_whole(c.name), c.expected) << c.name;
}

TEST_F(FileLayerTest, HiddenDirectoriesAndBrokenArchivesAreLeftOut)
{
    tree_.write(".hidden/secret.dat", "x");
    // Must not stop the layer from starting; the file merely serves as a plain file, as checked
    // below.
    tree_.write("broken.zip", "not a zip at all");
    // The upper-case extension must still be recognised as an archive.
    tree_.write("good/pack.ZIP", make_zip({{"packed.dat", "packed", false}}));
    start();

    EXPECT_FALSE(fsmgr_exists("SECRET.DAT"));
    EXPECT_EQ(read_whole("PACKED.DAT"), "packed");
    EXPECT_EQ(read_whole("broken.zip"), "not a zip at all");
}

TEST_F(FileLayerTest, ClosedFilesReadNothing)
{
    start();
    VfsFile empty_name("");
    EXPECT_FALSE(empty_name.isOpen());
    EXPECT_EQ(empty_name.name(), "");
    // -1 sets a file that is not open apart from an empty one.
    EXPECT_EQ(empty_name.length(), -1);

    VfsFile missing("nothing.here");
    char destination[4] = {'k', 'e', 'e', 'p'};
    EXPECT_FALSE(missing.read(destination, sizeof destination, 0));
    // A failed read leaves the destination as it was. The array has no terminating zero, hence
    // memcmp.
    EXPECT_EQ(std::memcmp(destination, "keep", 4), 0);
    EXPECT_FALSE(missing.readAll().has_value());
}

TEST_F(FileLayerTest, ReadsReportShortReads)
{
    tree_.write("data.bin", "0123456789");
    tree_.write("empty.bin", "");
    start();

    VfsFile file("data.bin");
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.length(), 10);
    char part[4] = {};
    // The arguments are destination, count and offset: three bytes from offset 6 are "678". The
    // array's fourth byte stays zero and ends the string.
    EXPECT_TRUE(file.read(part, 3, 6));
    EXPECT_STREQ(part, "678");
    // Bytes 8 to 10 are wanted but the last one is 9, so a partly filled read counts as failed.
    EXPECT_FALSE(file.read(part, 3, 8));
    EXPECT_FALSE(file.read(part, 1, 11));
    EXPECT_FALSE(file.read(part, 1, -1));

    const auto all = file.readAll();
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->size(), 10u);
    // A second call returns the same storage, not a fresh copy.
    EXPECT_EQ(file.readAll()->data(), all->data());

    VfsFile empty("EMPTY.BIN");
    ASSERT_TRUE(empty.isOpen());
    const auto nothing = empty.readAll();
    // An empty file gives a value holding no bytes, whereas a file that is not open gives no
    // value.
    ASSERT_TRUE(nothing.has_value());
    EXPECT_TRUE(nothing->empty());
}

// Reads larger than the file's small buffer bypass it: they must still start where asked, also
// right after a small read has filled the buffer, and come out whole from plain and packed files.
TEST_F(FileLayerTest, LargeAndSmallReadsMixGiveTheFileBytes)
{
    std::string contents;
    // Each run of 26 letters is the previous one shifted by a letter, so a read that starts 26
    // bytes off is noticed, which a plain repeated alphabet would hide.
    for (int i = 0; i < 3000; ++i)
        contents += static_cast<char>('a' + (i * 7 + i / 26) % 26);
    tree_.write("plain.bin", contents);
    tree_.write("packed.zip", make_zip({{"stored.bin", contents, false}, {"deflated.bin", contents, true}}));
    start();

    struct Read {
        std::int64_t offset;
        std::size_t count;
    };
    // In order: a small read fills the buffer, a large one starts inside it, a small one after,
    // a large one back at the start, one to the very end.
    const Read reads[] = {{5, 10}, {9, 1500}, {1600, 3}, {0, 700}, {2000, 1000}};
    for (const char* name : {"plain.bin", "stored.bin", "deflated.bin"}) {
        SCOPED_TRACE(name);
        // One object serves the whole list, so what an earlier read left in the buffer can affect
        // the next.
        VfsFile file(name);
        ASSERT_TRUE(file.isOpen());
        for (const Read& read : reads) {
            std::string got(read.count, '\0');
            ASSERT_TRUE(file.read(got.data(), read.count, read.offset)) << read.offset;
            EXPECT_EQ(got, contents.substr(static_cast<std::size_t>(read.offset), read.count)) << read.offset;
        }
        std::string past(600, '\0');
        // 2500 + 600 passes the end at 3000, so this fails. The small read after it must still
        // start at its own offset, not where the failed one stopped.
        EXPECT_FALSE(file.read(past.data(), past.size(), 2500));
        std::string after(4, '\0');
        ASSERT_TRUE(file.read(after.data(), after.size(), 100));
        EXPECT_EQ(after, contents.substr(100, 4));
        EXPECT_EQ(read_whole(name), contents);
    }
}

TEST_F(FileLayerTest, FindReturnsEachMatchingRootNameOnceUpperCased)
{
    tree_.write("ia1.des", "");
    tree_.write("IA2.DES", "");
    tree_.write("sub/ia3.des", "");
    // Has the same name as the root's IA2.DES apart from case, so the two give one result.
    tree_.write("sub/deeper/IA2.des", "");
    tree_.write("sub/other.des", "");
    // Names inside archives are searched as well.
    tree_.write("pack.zip", make_zip({{"ia4.des", "", false}}));
    start();

    std::vector<std::string> found;
    // The first call starts a search and the later ones continue it until null. Each name is
    // copied before the next call.
    for (const char* name = fsmgr_find_first("IA*.DES"); name != nullptr; name = fsmgr_find_next())
        found.emplace_back(name);
    EXPECT_EQ(found, (std::vector<std::string>{"IA1.DES", "IA2.DES", "IA3.DES", "IA4.DES"}));
    EXPECT_EQ(fsmgr_find_next(), nullptr);

    // Only the first 259 characters of a pattern count: here all stars.
    const std::string long_pattern = std::string(259, '*') + std::string(41, 'q');
    // The q's would match no name here, so a result shows that they were cut off.
    EXPECT_NE(fsmgr_find_first(long_pattern), nullptr);
    EXPECT_EQ(fsmgr_find_first("nomatch*"), nullptr);
}

// Uses no fixture, so the layer is not running here.
TEST(FileLayerFind, NextBeforeFirstSearchFindsNothing)
{
    EXPECT_EQ(fsmgr_find_next(), nullptr);
}

TEST(WildcardMatch, Cases)
{
    // A question mark needs exactly one character, while a star may stand for none. "*a" against
    // "banana" needs the star to go on past the first two a's, and "a*b*c" against "abxbcd" fails
    // because the whole name must match.
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*_c*.des", "cmdr_c1.des", true},
        {"ia?.des", "ia.des", false},
        {"ia?.des", "ia1.des", true},
        {"a*", "a", true},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"a", "", false},
        {"?", "", false},
        {"a*b*c", "abxbc", true},
        {"a*b*c", "abxbcd", false},
        {"*.des", "x.des.bak", false},
        {"*a", "banana", true},
        {"abc", "abd", false},
        {"abc**", "abc", true},
    };
    // wildcard_match returns 0 for a match, in the manner of strcmp.
    for (const auto& c : cases)
        EXPECT_EQ(wildcard_match(c.pattern, c.name) == 0, c.matches) << c.pattern << " vs " << c.name;
}

TEST_F(FileLayerTest, FilesOpenAndReadOnSeveralThreads)
{
    // Length and letter both depend on i, so bytes from the wrong file cannot pass as right.
    for (int i = 0; i < 8; ++i)
        tree_.write("dir" + std::to_string(i) + "/file" + std::to_string(i) + ".dat", std::string(100 + i, 'a' + i));
    tree_.write("pack.zip", make_zip({{"zipped.dat", std::string(3000, 'z'), true}}));
    start();

    // One counter per thread, so no two threads write the same element and no lock is needed.
    std::vector<int> failures(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < 25; ++round)
            {
                // Threads start on different files: thread 0 on FILE0, thread 3 on FILE3. In 25
                // rounds each thread goes through the eight files three times, while the packed
                // file is read by all four throughout.
                const int i = (round + t) % 8;
                if (read_whole("FILE" + std::to_string(i) + ".DAT") != std::string(100 + i, 'a' + i))
                    ++failures[t];
                if (read_whole("ZIPPED.DAT") != std::string(3000, 'z'))
                    ++failures[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

// The walk started ahead serves only the directory it walked: the program may have moved to
// another one before the layer starts. Shutting down takes a walk still under way.
TEST_F(FileLayerTest, APrefetchedWalkServesOnlyTheDirectoryItWalked)
{
    tree_.write("here.txt", "here");
    const test_support::TempDir other;
    other.write("there.txt", "there");
    {
        const test_support::ScopedWorkingDir in_other(other.path());
        // This walk covers the other directory, so start(), which enters tree_, must not use its
        // result.
        fsmgr_prefetch();
    }
    start();
    EXPECT_EQ(read_whole("HERE.TXT"), "here");
    EXPECT_FALSE(fsmgr_exists("THERE.TXT"));

    fsmgr_shutdown();
    // Now the walk and the start share a directory, and the outcome must be the same as without a
    // walk.
    fsmgr_prefetch();
    ASSERT_TRUE(fsmgr_init());
    EXPECT_EQ(read_whole("HERE.TXT"), "here");
    EXPECT_FALSE(fsmgr_exists("THERE.TXT"));

    fsmgr_shutdown();
    fsmgr_prefetch();
    // The walk may still be running here. It must not leave names behind, so nothing is found
    // until the layer starts again.
    fsmgr_shutdown();
    EXPECT_FALSE(fsmgr_exists("HERE.TXT"));
    ASSERT_TRUE(fsmgr_init());
    EXPECT_EQ(read_whole("HERE.TXT"), "here");
}

TEST_F(FileLayerTest, ShutdownForgetsTheTree)
{
    tree_.write("x.dat", "x");
    start();
    EXPECT_TRUE(fsmgr_exists("X.DAT"));
    fsmgr_shutdown();
    EXPECT_FALSE(fsmgr_exists("X.DAT"));
    // Opening fails as well as the lookup, so a file cannot be reached through names kept from
    // before the shutdown.
    EXPECT_FALSE(VfsFile("X.DAT").isOpen());
}

}  // namespace

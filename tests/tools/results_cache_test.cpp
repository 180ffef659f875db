// The cache of records read: the report is the same from the folder and from the cache,
// whatever became of the cache file; only records that can change no more are taken from
// it; a record whose file changed is read again; the cache stays the teacher's own and never
// fails a report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "fixture_bytes.h"
#include "record_builder.h"
#include "record_cache.h"
#include "record_folder.h"
#include "record_json.h"
#include "results_output.h"
#include "scratch_folder.h"

namespace testron::results {
namespace {

namespace fs = std::filesystem;
using test_support::FileBytes;
using test_support::ScratchFolder;

// Seconds from now, as Age takes them; negative is the past. An hour is well beyond the age at
// which an ended run may be cached.
constexpr int HourAgo = -3600;

// Answers, picks and revision are fixed, so two runs with the same ending differ in the student's
// name alone. Names of equal byte length therefore give records of equal size, which the test of
// changed files relies on.
ResultRecord StudentRun(const std::string& student, RunEnding ending = RunEnding::Finished) {
    return test_support::RecordBuilder()
        .Student(student)
        .Ending(ending)
        .SameAnswers({"а", "б", "в", "г", "д"}, 1)
        .Picks("WRXWRX")
        .Revision(9)
        .Build();
}

// EXPECT is used because ASSERT cannot return from a function with a result; on failure the zeroed
// time is returned.
timespec ModifiedTime(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mtim;
}

// Sets the access time as well as the modification time. The inode's change time cannot be set
// this way: the kernel moves it to the present on this very call.
void SetModifiedTime(const std::string& path, timespec time) {
    const timespec times[2] = {time, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Moves a file's modification time by `seconds` from now.
void Age(const std::string& path, int seconds) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    now.tv_sec += seconds;
    SetModifiedTime(path, now);
}

// Writes `bytes` over a file in place: same inode, and the modification time put back, so
// only its size could tell the listing that it changed.
void Overwrite(const std::string& path, const std::string& bytes) {
    // The time must be taken before the write moves it. The temporary stream closes at the end of
    // its statement, so the bytes are flushed before the old time is put back.
    const timespec was = ModifiedTime(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    SetModifiedTime(path, was);
}

// Everything testron-results writes of a folder.
std::string Report(const fs::path& folder, const std::optional<std::string>& cache) {
    // The second option makes the cache used even though the scratch folder may be on a local
    // disk; NotForAFolderOnALocalDisk leaves it out. The text report is written first, and that
    // test compares it as a prefix.
    const ClassResults results = ReadResultsFolder(folder.string(), {}, {cache, true});
    std::ostringstream out;
    WriteText(out, results, std::nullopt);
    WriteAnswers(out, results, std::nullopt);
    WriteCsv(out, results, std::nullopt);
    return out.str();
}

// Five students' final records of an hour ago, one run still under way, one that just
// ended, a file that is no record and a record of another version.
struct ClassFolder {
    // Records and cache live in separate scratch folders, so the cache never turns up among the
    // records. The cache path is built from home and must be declared after it; the folder itself
    // is not created here.
    ScratchFolder records;
    ScratchFolder home;
    std::string cache = (home.Path() / "testron").string();

    ClassFolder() {
        for (int i = 0; i < 5; ++i)
            Add("run-" + std::to_string(i) + ".json", StudentRun("Ученик " + std::to_string(i)));
        Add("under-way.json", StudentRun("Идёт Тест", RunEnding::Interrupted));
        Add("just-ended.json", StudentRun("Только Что"), -60);
        // JSON cut off in mid-object. It is aged like the finished runs, so its content and not
        // its youth sets it apart.
        records.Write("broken.json", "{\"schema\": 2, \"started_at\": ");
        Age(records / "broken.json", HourAgo);
        ResultRecord future = StudentRun("Из Будущего");
        future.schemaVersion = 99;
        Add("future.json", future);
    }
    // The age must be set after the write, which would otherwise leave the file's time at the
    // present.
    void Add(const std::string& name, const ResultRecord& run, int age = HourAgo) const {
        records.Write(name, records::RecordToJson(run));
        Age(records / name, age);
    }
    // A cache folder that does not exist gives an empty list, so callers can ask before the first
    // report.
    std::vector<fs::path> CacheFiles() const {
        std::vector<fs::path> files;
        if (fs::exists(cache))
            for (const auto& entry : fs::directory_iterator(cache)) files.push_back(entry.path());
        return files;
    }
    // Expects exactly one cache file. With none it records a failure and returns an empty path, as
    // front() on an empty vector would be undefined.
    fs::path CacheFile() const {
        const auto files = CacheFiles();
        EXPECT_EQ(files.size(), 1U);
        return files.empty() ? fs::path() : files.front();
    }
    // Whether the cache file holds the record `name`, read as the cache reads it.
    bool Holds(const std::string& name) const {
        const auto files = CacheFiles();
        if (files.size() != 1) return false;
        const std::string bytes = FileBytes(files.front().string());
        const ReadAt read = [&](std::uint64_t offset, std::size_t length, std::string& out) {
            // The offset is compared first so that the unsigned subtraction cannot wrap. With 100
            // bytes, offset 90 and length 20, the 10 left are too few and the read fails.
            if (offset > bytes.size() || bytes.size() - offset < length) return false;
            out.assign(bytes, offset, length);
            return true;
        };
        // The index is asked for by the folder's canonical path, the form in which the cache keeps
        // it.
        const auto index =
            ReadCacheIndex(read, bytes.size(), fs::canonical(records.Path()).string());
        return index && index->count(name) == 1;
    }
};

// Each label picks one kind of damage; a label that matches none writes the bytes back unchanged,
// so the labels here and in the test's list must agree. Fixed offsets near both ends need a cache
// of some size, which the five finished runs provide.
void Damage(const fs::path& file, const std::string& how) {
    std::string bytes = FileBytes(file.string());
    const std::size_t size = bytes.size();
    if (how == "deleted") {
        fs::remove(file);
        return;
    }
    if (how == "empty") bytes.clear();
    if (how == "cut in half") bytes.resize(size / 2);
    if (how == "footer cut off") bytes.resize(size - 3);
    // Exclusive-or with a single bit changes the byte whatever it held, where assigning a value
    // might leave it as it was.
    if (how == "a byte of the data flipped") bytes[60] = static_cast<char>(bytes[60] ^ 0x20);
    if (how == "a byte of the index flipped")
        bytes[size - 40] = static_cast<char>(bytes[size - 40] ^ 0x01);
    if (how == "another format version") bytes[8] = 7;
    // Little-endian 0x000F4240 is 1,000,000. The length is given because the bytes include a zero,
    // at which a plain C string would end.
    if (how == "claims a million entries")
        bytes.replace(size - 8, 4, std::string("\x40\x42\x0f\x00", 4));
    if (how == "claims a huge index")
        bytes.replace(size - 16, 8, std::string("\xff\xff\xff\x0f\0\0\0\0", 8));
    if (how == "random bytes") {
        // A fixed pattern rather than real chance, so a failure repeats; the file keeps its size.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(RecordCache, ReportIsTheSameColdWarmAndWhateverBecameOfTheCache) {
    const ClassFolder folder;
    const std::string fresh = Report(folder.records.Path(), std::nullopt);
    ASSERT_NE(fresh.find("Ученик 4"), std::string::npos);
    EXPECT_TRUE(folder.CacheFiles().empty()) << "no cache asked for, none written";

    EXPECT_EQ(Report(folder.records.Path(), folder.cache), fresh) << "cold";
    // The bytes of the first cache are the measure for the rest of the test: the same records must
    // give the same file, byte for byte.
    const std::string built = FileBytes(folder.CacheFile());
    EXPECT_EQ(Report(folder.records.Path(), folder.cache), fresh) << "warm";
    EXPECT_EQ(FileBytes(folder.CacheFile()), built) << "nothing changed: the same cache";

    for (const char* how :
         {"deleted", "empty", "cut in half", "footer cut off", "a byte of the data flipped",
          "a byte of the index flipped", "another format version", "claims a million entries",
          "claims a huge index", "random bytes"}) {
        Damage(folder.CacheFile(), how);
        EXPECT_EQ(Report(folder.records.Path(), folder.cache), fresh) << how;
        // A right report alone could come from a cache left damaged; equal bytes show it was
        // replaced. It also means each kind of damage starts from a whole cache.
        EXPECT_EQ(FileBytes(folder.CacheFile()), built) << how << ": rebuilt";
    }
}

TEST(RecordCache, AnotherFoldersCacheIsNotTaken) {
    // The other folder holds the very same files (hard links): only the folder's path, kept
    // in the cache, tells the two caches apart.
    const ClassFolder mine;
    ScratchFolder other;
    // Links share the inode, hence size and times. Linking moves the inode's change time, so it is
    // done before the first cache is made.
    for (const auto& entry : fs::directory_iterator(mine.records.Path()))
        fs::create_hard_link(entry.path(), other.Path() / entry.path().filename());
    const std::string fresh = Report(mine.records.Path(), std::nullopt);
    Report(mine.records.Path(), mine.cache);
    const fs::path mineCache = mine.CacheFile();
    // With the first cache gone, the one file left after the next report is the other folder's,
    // and CacheFile can find it. It is then put under the first one's name, as if the two had been
    // mixed up.
    fs::remove(mineCache);
    Report(other.Path(), mine.cache);
    fs::rename(mine.CacheFile(), mineCache);
    EXPECT_EQ(Report(mine.records.Path(), mine.cache), fresh);
    const std::string cache = FileBytes(mineCache);
    // The foreign cache was not just passed over but replaced: the file now names this folder and
    // no longer the other.
    EXPECT_NE(cache.find(fs::canonical(mine.records.Path()).string()), std::string::npos);
    EXPECT_EQ(cache.find(fs::canonical(other.Path()).string()), std::string::npos);
}

// One row: how the run ended, its file's age in seconds from now, and whether the cache should
// hold it.
struct Keeping {
    const char* name;
    RunEnding ending;
    int age;
    bool cached;
};

// Both the ending and the age count. An interrupted run is left out however old it is; an ended
// one enters somewhere between six and eight minutes, a gap wide enough that the test's own
// running time does not tip a case.
TEST(RecordCache, KeepsOnlyRecordsThatCanChangeNoMore) {
    const Keeping cases[] = {
        {"finished an hour ago", RunEnding::Finished, HourAgo, true},
        {"time ran out an hour ago", RunEnding::TimeLimit, HourAgo, true},
        {"window closed an hour ago", RunEnding::ClosedUnfinished, HourAgo, true},
        {"under way or killed", RunEnding::Interrupted, HourAgo, false},
        {"finished a minute ago", RunEnding::Finished, -60, false},
        {"finished six minutes ago", RunEnding::Finished, -360, false},
        {"finished eight minutes ago", RunEnding::Finished, -480, true},
        {"modified in the future", RunEnding::Finished, 3600, false},
    };
    for (const Keeping& c : cases) {
        // A new folder for each case, so no earlier cache can answer. Its five finished runs see
        // to it that a cache exists even when the probe is left out.
        const ClassFolder folder;
        folder.Add("probe.json", StudentRun("Иванов Иван", c.ending), c.age);
        Report(folder.records.Path(), folder.cache);
        EXPECT_EQ(folder.Holds("probe.json"), c.cached) << c.name;
    }
}

TEST(RecordCache, ARecordWhoseFileChangedIsReadAgain) {
    const std::string before = records::RecordToJson(StudentRun("Иванов Иван"));
    const std::string after = records::RecordToJson(StudentRun("Петров Петр"));
    const std::string longer = records::RecordToJson(StudentRun("Петров-Водкин Петр"));
    // Both names have eleven characters and equal byte length, so size cannot give the change away
    // in the cases that use `after`.
    ASSERT_EQ(before.size(), after.size());
    struct Change {
        const char* name;
        std::function<void(const std::string& path)> apply;
    };
    const Change changes[] = {
        {"grew", [&](const std::string& path) { Overwrite(path, longer); }},
        {"time moved",
         [&](const std::string& path) {
             Overwrite(path, after);
             // One second off the first age: the time differs, yet the record is still old enough
             // to be cached.
             Age(path, HourAgo + 1);
         }},
        {"rewritten in place, its time put back",  // only the kernel's change time tells
         [&](const std::string& path) { Overwrite(path, after); }},
        {"replaced by a new file",
         [&](const std::string& path) {
             // The new file gets the old one's time and has the same size, but a different inode.
             // The rename puts it in place before the folder is read again.
             const timespec was = ModifiedTime(path);
             std::ofstream(path + ".new", std::ios::binary) << after;
             SetModifiedTime(path + ".new", was);
             fs::rename(path + ".new", path);
         }},
    };
    for (const Change& change : changes) {
        const ClassFolder folder;
        folder.Add("probe.json", StudentRun("Иванов Иван"));
        Report(folder.records.Path(), folder.cache);
        change.apply(folder.records / "probe.json");
        const std::string warm = Report(folder.records.Path(), folder.cache);
        // The old name would appear if the cached copy were used; the comparison below shows that
        // the rest of the report agrees with an uncached reading.
        EXPECT_EQ(warm.find("Иванов Иван"), std::string::npos) << change.name;
        EXPECT_EQ(Report(folder.records.Path(), std::nullopt), warm) << change.name;
    }
}

TEST(RecordCache, GoesWhenTheRecordsGo) {
    const ClassFolder folder;
    Report(folder.records.Path(), folder.cache);
    const auto full = fs::file_size(folder.CacheFile());
    fs::remove(folder.records / "run-0.json");
    Report(folder.records.Path(), folder.cache);
    // A record deleted from the folder must leave the cache too, not merely the report, so the
    // file shrinks.
    EXPECT_LT(fs::file_size(folder.CacheFile()), full);
    for (const auto& entry : fs::directory_iterator(folder.records.Path()))
        fs::remove(entry.path());
    Report(folder.records.Path(), folder.cache);
    // With no records left the cache file itself is removed, not kept empty.
    EXPECT_TRUE(folder.CacheFiles().empty());
}

TEST(RecordCache, IsTheTeachersOwn) {
    const ClassFolder folder;
    fs::create_directory(folder.cache);
    // Set explicitly because the mode given by create_directory depends on the umask. The folder
    // stands open beforehand to show that an existing one is narrowed too, not just one newly
    // made.
    fs::permissions(folder.cache, fs::perms(0755));
    Report(folder.records.Path(), folder.cache);
    EXPECT_EQ(fs::status(folder.cache).permissions(), fs::perms(0700));
    EXPECT_EQ(fs::status(folder.CacheFile()).permissions(), fs::perms(0600));
    EXPECT_NE(FileBytes(folder.CacheFile()).find(fs::canonical(folder.records.Path()).string()),
              std::string::npos);
}

TEST(RecordCache, OneThatCannotBeWrittenNeverFailsTheReport) {
    const ClassFolder folder;
    const std::string fresh = Report(folder.records.Path(), std::nullopt);
    folder.home.Write("file", "not a folder");
    fs::create_directory_symlink(folder.home.Path(), folder.home / "link");
    // Three places: a path below a regular file, where no folder can be made; a symbolic link to a
    // real folder; and /proc, which takes no new folders even from root.
    for (const std::string& cache :
         {folder.home / "file/testron", folder.home / "link", std::string("/proc/testron")}) {
        EXPECT_EQ(Report(folder.records.Path(), cache), fresh) << cache;
        // Run twice, since the second report would meet whatever the first had left behind.
        EXPECT_EQ(Report(folder.records.Path(), cache), fresh) << cache;
    }
    EXPECT_FALSE(fs::exists(folder.cache));
}

// What testron-results prints of `folder` with XDG_CACHE_HOME at `cacheHome`.
std::string ToolReport(const std::string& arguments, const fs::path& cacheHome) {
    // The variable is set for this one command, so the test's own environment stays as it is. Only
    // standard output is returned.
    return test_support::RunCommand("XDG_CACHE_HOME='" + cacheHome.string() + "' " +
                                    TESTRON_RESULTS + " " + arguments)
        .out;
}

// A folder on a local disk is read faster from the disk itself. (The tool on a slow share:
// results_cache_share_test.sh.)
TEST(RecordCache, NotForAFolderOnALocalDisk) {
    const ClassFolder folder;
    if (!OnLocalDisk(folder.records.Path().string())) GTEST_SKIP() << "scratch not on a local disk";
    const std::string fresh = Report(folder.records.Path(), std::nullopt);
    const ClassResults results =
        ReadResultsFolder(folder.records.Path().string(), {}, {folder.cache});
    std::ostringstream out;
    WriteText(out, results, std::nullopt);
    // Report writes the text part first, so the text alone must equal the start of the whole.
    EXPECT_EQ(fresh.substr(0, out.str().size()), out.str());
    const std::string where = "'" + folder.records.Path().string() + "'";
    // The tool's default cache would be "testron" under this home, which is the very folder the
    // last check finds empty.
    EXPECT_EQ(ToolReport(where, folder.home.Path()),
              ToolReport("--no-cache " + where, folder.home.Path()));
    EXPECT_TRUE(folder.CacheFiles().empty());
}

TEST(RecordCache, ADefaultFolderFollowsTheXdgRules) {
    const char* const cache = std::getenv("XDG_CACHE_HOME");
    const char* const home = std::getenv("HOME");
    // The values are copied because setenv may invalidate what getenv returned. The pointers serve
    // later only to tell an unset variable from an empty one.
    const std::string savedCache = cache ? cache : "";
    const std::string savedHome = home ? home : "";
    ::setenv("HOME", "/home/teacher", 1);
    ::setenv("XDG_CACHE_HOME", "/var/cache/teacher", 1);
    EXPECT_EQ(DefaultRecordCacheFolder(), "/var/cache/teacher/testron");
    ::setenv("XDG_CACHE_HOME", "relative/cache", 1);
    // The XDG rules ignore a relative path, so the default under HOME applies.
    EXPECT_EQ(DefaultRecordCacheFolder(), "/home/teacher/.cache/testron");
    ::unsetenv("XDG_CACHE_HOME");
    ::setenv("HOME", "", 1);
    // An empty HOME counts as none, which leaves no place for a cache.
    EXPECT_EQ(DefaultRecordCacheFolder(), std::nullopt);
    // Later tests share this process, so both variables are put back, or removed if they were not
    // set. The checks above are EXPECTs, so a failed one still reaches these lines.
    cache ? ::setenv("XDG_CACHE_HOME", savedCache.c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
    home ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace testron::results

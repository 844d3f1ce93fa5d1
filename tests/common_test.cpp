// The number rule, the run directory rules and the code page 936 literals.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "common/helper_threads.h"
#include "common/run_directory.h"
#include "common/text.h"
#include "common/program_texts.h"

TEST(IntegerToText, WritesLikeWsprintfPercentD)
{
    const int32_t cases[] = {0, 7, -5, 10, 100, 20480, -1000, INT_MAX, INT_MIN};
    for (int32_t value : cases) {
        char expected[32];
        wsprintfA(expected, "%d", value);
        EXPECT_EQ(IntegerToText(value), expected) << "value " << value;
    }
}

TEST(DirectoryOfPath, CutsBeforeTheLastRealBackslash)
{
    const struct {
        const char* path;
        const char* directory;
    } cases[] = {
        {"C:\\Tools\\x.exe", "C:\\Tools"},
        {"C:\\x.exe", "C:"},
        {"x.exe", ""},
        {"", ""},
        {"C:\\a\\b\\c\\d.exe", "C:\\a\\b\\c"},
        // 0x81 0x5C is one double-byte character whose trail byte looks like a backslash.
        {"C:\\A\x81\x5C.exe", "C:"},
        {"C:\\\x81\x5C\\x.exe", "C:\\\x81\x5C"},
        // 运行 (0xD4CB 0xD0D0) is ordinary double-byte text in a directory name.
        {"D:\\运行\\ping.exe", "D:\\运行"},
    };
    ASSERT_EQ(GetACP(), 936u) << "the tests run with the Chinese ANSI code page";
    for (const auto& c : cases)
        EXPECT_EQ(DirectoryOfPath(c.path), c.directory) << "path " << c.path;
}

TEST(RunDirectory, IsTheExecutablesFolderAndTheCurrentDirectory)
{
    InitRunDirectory();
    char module[MAX_PATH];
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string expected(module);
    expected.resize(expected.rfind('\\'));
    EXPECT_EQ(GetRunDirectory(), expected);

    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    EXPECT_EQ(std::string(current), expected);

    // Each call hands out its own copy.
    Text copy = GetRunDirectory();
    copy += "x";
    EXPECT_EQ(GetRunDirectory(), expected);
}

TEST(Texts, AreCodePage936Bytes)
{
    const struct {
        const char* text;
        size_t bytes;
    } cases[] = {
        {texts::kConnectFailed, 8},  {texts::kConnectDelay, 9},    {texts::kMs, 2},
        {texts::kSendFailed, 15},    {texts::kReceiveFailed, 15},  {texts::kReceiveDelay, 16},
        {texts::kReceiveLength, 18}, {texts::kStart, 4},           {texts::kStop, 4},
        {texts::kLogFileName, 13},   {texts::kAddressLabel, 4},    {texts::kYear, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strlen(c.text), c.bytes) << "text " << c.text;
    EXPECT_STREQ(texts::kConnectFailed, "\xC1\xAC\xBD\xD3\xCA\xA7\xB0\xDC");
    EXPECT_STREQ(texts::kYear, "\xC4\xEA");
    EXPECT_STREQ(texts::kSecond, "\xC3\xEB");
}

namespace {

// A module path of 700 bytes, handed out the way GetModuleFileNameA does: cut
// to the buffer (its last byte the terminator) with the buffer size returned.
const std::string& LongModulePath()
{
    static const std::string path = [] {
        std::string p = "C:\\deep";
        while (p.size() < 680)
            p += "\\folder-with-a-long-name";
        return p + "\\QuorvexPing.exe";
    }();
    return path;
}

unsigned long ReadLongModulePath(char* buffer, unsigned long size)
{
    const std::string& path = LongModulePath();
    if (path.size() < size) {
        memcpy(buffer, path.c_str(), path.size() + 1);
        return static_cast<unsigned long>(path.size());
    }
    memcpy(buffer, path.c_str(), size - 1);
    buffer[size - 1] = '\0';
    return size;
}

unsigned long FailToRead(char*, unsigned long)
{
    return 0;
}

} // namespace

// A path longer than the first 260-byte buffer must not be cut into another directory.
TEST(RunDirectory, ReadsAPathLongerThanTheFirstBufferWhole)
{
    EXPECT_EQ(ReadWholePath(ReadLongModulePath), LongModulePath());
    EXPECT_EQ(DirectoryOfPath(ReadWholePath(ReadLongModulePath)),
              LongModulePath().substr(0, LongModulePath().rfind('\\')));
    EXPECT_EQ(ReadWholePath(FailToRead), "");
}

TEST(HelperThreads, RunTheJobsSideBySideOnThreadsKeptFromOneTaskToTheNext)
{
    HelperThreads helpers;
    // Each job waits for all of them to have begun: jobs run one after another would wait in vain.
    const auto task = [&](size_t count, std::vector<std::thread::id>& ran) {
        std::atomic<size_t> begun{0};
        // A byte each: the jobs set theirs at once, where the bits of a vector<bool> share a word.
        std::vector<char> metAll(count, 0);
        ran.assign(count, {});
        std::vector<std::function<void()>> jobs;
        for (size_t i = 0; i < count; ++i)
            jobs.push_back([&, i] {
                ran[i] = std::this_thread::get_id();
                ++begun;
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (begun.load() < count && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::yield();
                metAll[i] = begun.load() == count ? 1 : 0;
            });
        helpers.RunTogether(jobs);
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(metAll[i], 1) << "job " << i << " of " << count << " did not run beside the others";
    };
    std::vector<std::thread::id> first, second, third;
    task(3, first);
    EXPECT_EQ(first[0], std::this_thread::get_id()) << "the first job runs on the caller's thread";
    EXPECT_EQ(std::set<std::thread::id>(first.begin(), first.end()).size(), 3u);
    task(3, second);
    EXPECT_EQ(second, first) << "the same threads run the next task";
    helpers.Keep(1);
    task(2, third);
    EXPECT_EQ(third, std::vector<std::thread::id>(first.begin(), first.begin() + 2)) << "the kept one stays";
    task(1, third);
    EXPECT_EQ(third[0], std::this_thread::get_id());
}

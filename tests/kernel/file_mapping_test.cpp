/*
 * Exercises the Windows-style file calls from kernel_api on a POSIX host: opening files through
 * CreateFileA, sizing them, mapping them read-only and closing handles, with each failure checked
 * against the Windows error number left in GetLastError. The fixture gives every test a fresh
 * directory under /tmp, created in SetUp and removed through the shell in TearDown. Write puts
 * test files into that directory. Some paths mix forward and backslash separators, so path
 * translation is part of what is checked.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/kernel_api.h"

namespace {

class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern has to be a writable
        // array; dir_ then holds the created name.
        char pattern[] = "/tmp/velmora_kernel_XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        dir_ = pattern;
    }
    void TearDown() override {
        // The path is single-quoted for the shell, and any nonzero exit status from rm fails the
        // test.
        std::string command = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(0, std::system(command.c_str()));
    }
    std::string Write(const std::string& name, const std::string& contents) {
        const std::string path = dir_ + "/" + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before any caller opens the path; binary mode keeps the bytes unchanged.
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    static HANDLE OpenForReading(const std::string& path) {
        // Opens read-only and only if the file already exists; a failure returns
        // INVALID_HANDLE_VALUE with the reason in GetLastError.
        return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    }
    std::string dir_;
};

TEST_F(FileTest, MapsWholeFileReadOnlyThroughBackslashPath) {
    ::mkdir((dir_ + "/images").c_str(), 0755);
    Write("images/particle.bmp", "BM-contents");
    // Only the part after dir_ uses backslashes, so the call must accept both separators in one
    // path.
    std::string windowsPath = dir_ + "\\images\\particle.bmp";

    HANDLE file = OpenForReading(windowsPath);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    // Preset to a nonzero value so the check below shows that GetFileSize really writes the high
    // half, which is 0 for an 11-byte file.
    DWORD high = 123;
    EXPECT_EQ(11u, GetFileSize(file, &high));
    EXPECT_EQ(0u, high);
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(nullptr, mapping);
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(nullptr, view);
    // The view outlives both handles until it is unmapped.
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(0, std::memcmp(view, "BM-contents", 11));
    EXPECT_TRUE(UnmapViewOfFile(view));
    // A second unmap of the same address fails and reports ERROR_INVALID_ADDRESS.
    EXPECT_FALSE(UnmapViewOfFile(view));
    EXPECT_EQ(ERROR_INVALID_ADDRESS, GetLastError());
}

TEST_F(FileTest, OpenFailuresSetWindowsErrorNumbers) {
    Write("present", "x");
    ::mkdir((dir_ + "/folder").c_str(), 0755);
    struct Case {
        std::string path;
        DWORD error;
    };
    // A missing file and a missing or non-directory parent give different codes; a directory
    // opened as a file is access denied, and the empty path counts as a missing path.
    const Case cases[] = {
        {dir_ + "/missing.bmp", ERROR_FILE_NOT_FOUND},
        {dir_ + "\\no_folder\\missing.bmp", ERROR_PATH_NOT_FOUND},
        {dir_ + "/present/below", ERROR_PATH_NOT_FOUND},
        {dir_ + "/folder", ERROR_ACCESS_DENIED},
        {"", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Clearing first stops a code left over from the previous case from passing this one.
        SetLastError(0);
        EXPECT_EQ(INVALID_HANDLE_VALUE, OpenForReading(c.path)) << c.path;
        EXPECT_EQ(c.error, GetLastError()) << c.path;
    }
    // A null name is a parameter error rather than a path error.
    EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileA(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
}

TEST_F(FileTest, UnreadableFileIsAccessDenied) {
    // Root bypasses permission bits, so chmod 0 would not make the open fail.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const std::string path = Write("locked", "x");
    ::chmod(path.c_str(), 0);
    EXPECT_EQ(INVALID_HANDLE_VALUE, OpenForReading(path));
    EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
}

TEST_F(FileTest, EmptyFileCannotBeMapped) {
    HANDLE file = OpenForReading(Write("empty", ""));
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    EXPECT_EQ(0u, GetFileSize(file, nullptr));
    // A zero maximum size means the whole file, and a file of zero bytes leaves nothing to map.
    EXPECT_EQ(nullptr, CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr));
    EXPECT_EQ(ERROR_FILE_INVALID, GetLastError());
    EXPECT_TRUE(CloseHandle(file));
}

TEST_F(FileTest, MappingRefusesWhatItCannotProvide) {
    HANDLE file = OpenForReading(Write("data", "0123456789"));
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    // The file holds 10 bytes, and a read-only mapping cannot extend it to 11.
    EXPECT_EQ(nullptr, CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 11, nullptr));  // past the end
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 4, nullptr);
    ASSERT_NE(nullptr, mapping);
    EXPECT_EQ(nullptr, MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 5));  // more than the mapping holds
    // Offset 1 is not on an allocation boundary, so this fails with ERROR_MAPPED_ALIGNMENT rather
    // than a size error.
    EXPECT_EQ(nullptr, MapViewOfFile(mapping, FILE_MAP_READ, 0, 1, 0));  // unaligned offset
    EXPECT_EQ(ERROR_MAPPED_ALIGNMENT, GetLastError());
    EXPECT_EQ(nullptr, MapViewOfFile(file, FILE_MAP_READ, 0, 0, 0));     // a file is not a mapping
    EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_TRUE(CloseHandle(file));
}

TEST_F(FileTest, StaleAndForeignHandlesFail) {
    HANDLE file = OpenForReading(Write("data", "x"));
    ASSERT_TRUE(CloseHandle(file));
    // Covers an already closed handle and both sentinel values; every call must reject each of
    // them, not just CloseHandle.
    for (HANDLE bad : {file, INVALID_HANDLE_VALUE, HANDLE(nullptr)}) {
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
        EXPECT_EQ(INVALID_FILE_SIZE, GetFileSize(bad, nullptr));
        EXPECT_EQ(nullptr, CreateFileMappingA(bad, nullptr, PAGE_READONLY, 0, 0, nullptr));
    }
}

TEST_F(FileTest, CreationDispositions) {
    const std::string path = dir_ + "/new";
    HANDLE created = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, created);
    // A successful CREATE_NEW leaves ERROR_SUCCESS, so GetLastError can be read after success too.
    EXPECT_EQ(ERROR_SUCCESS, GetLastError());
    CloseHandle(created);
    EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    EXPECT_EQ(ERROR_FILE_EXISTS, GetLastError());
    HANDLE reopened = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, reopened);
    // OPEN_ALWAYS on an existing file succeeds yet sets ERROR_ALREADY_EXISTS, which tells an open
    // apart from a create.
    EXPECT_EQ(ERROR_ALREADY_EXISTS, GetLastError());
    CloseHandle(reopened);
}

}  // namespace

// Read-only file views and the last error as a result code.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "gfxlib/texture/mapped_file.h"
#include "platform/kernel/kernel_api.h"

namespace {

TEST(MappedFileTest, LastErrorBecomesAResultCode) {
    struct Case {
        DWORD error;
        HRESULT result;
    } cases[] = {
        {2, MAKE_HRESULT_VALUE(0x80070002u)},
        {0x12345, MAKE_HRESULT_VALUE(0x80072345u)},             // only the low 16 bits are kept
        {0x80004005u, MAKE_HRESULT_VALUE(0x80004005u)},         // already a result code
        {0, E_FAIL},                                            // a failure never reads as success
    };
    for (const Case& c : cases) {
        SetLastError(c.error);
        EXPECT_EQ(LastErrorAsResult(), c.result) << c.error;
    }
}

TEST(MappedFileTest, MapsAWholeFile) {
    ASSERT_EQ(chdir(VELMORA_SOURCE_DIR), 0);
    MappedFile file;
    ASSERT_EQ(file.Open("images\\particle.bmp"), S_OK);
    ASSERT_EQ(file.size, 12342u);
    EXPECT_EQ(std::memcmp(file.view, "BM", 2), 0);
    file.Close();
    EXPECT_EQ(file.view, nullptr);
    EXPECT_EQ(file.size, 0u);
    EXPECT_EQ(file.file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(file.mapping, INVALID_HANDLE_VALUE);
    file.Close();
}

TEST(MappedFileTest, FailuresKeepNothingOpen) {
    MappedFile file;
    EXPECT_EQ(file.Open(nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(file.Open("/nonexistent-velmora/missing.bmp"), MAKE_HRESULT_VALUE(0x80070003u));
    EXPECT_EQ(file.Open("missing-velmora-file.bmp"), MAKE_HRESULT_VALUE(0x80070002u));
    file.Close();
    EXPECT_EQ(file.view, nullptr);

    // An empty file cannot be mapped: a system error, never success.
    char path[] = "/tmp/velmora-empty-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    const HRESULT hr = file.Open(path);
    file.Close();
    std::remove(path);
    EXPECT_EQ(static_cast<DWORD>(hr) & 0xFFFF0000u, 0x80070000u);
    EXPECT_EQ(file.file, INVALID_HANDLE_VALUE);
}

}  // namespace

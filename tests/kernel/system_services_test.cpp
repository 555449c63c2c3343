/*
 * Checks three small kernel services. The last-error value is kept per thread, GetVersionExA
 * reports an NT platform and checks the record size it is given, and OutputDebugStringA writes its
 * text plus a newline to standard error.
 */
#include <thread>

#include <gtest/gtest.h>

#include "platform/kernel/kernel_api.h"

TEST(LastError, IsPerThread) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    DWORD seenByOtherThread = 99;
    std::thread other([&] {
        seenByOtherThread = GetLastError();
        SetLastError(ERROR_ACCESS_DENIED);
    });
    other.join();
    // The new thread starts at ERROR_SUCCESS, and its own SetLastError does not reach this thread.
    EXPECT_EQ(ERROR_SUCCESS, seenByOtherThread);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
}

TEST(GetVersionExA, ReportsAnNtSystemAndChecksTheRecordSize) {
    OSVERSIONINFOA info = {};
    // 148 is the size of OSVERSIONINFOA, five DWORDs and a 128-character string; the size 12 below
    // is rejected.
    info.dwOSVersionInfoSize = 148;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(VER_PLATFORM_WIN32_NT, info.dwPlatformId);

    OSVERSIONINFOA wrongSize = {};
    wrongSize.dwOSVersionInfoSize = 12;
    EXPECT_FALSE(GetVersionExA(&wrongSize));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
}

TEST(OutputDebugStringA, WritesLineToStandardError) {
    ::testing::internal::CaptureStderr();
    OutputDebugStringA("No se pudo crear cuadro de dialogo");
    EXPECT_EQ("No se pudo crear cuadro de dialogo\n", ::testing::internal::GetCapturedStderr());
}

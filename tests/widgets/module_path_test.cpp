// The recorded module folder.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "widgets/module_path.h"

TEST(ModulePath, IsTheFolderOfTheModuleFile) {
    char path[1024];
    EXPECT_EQ(TQ2CTL_GetModulePath(path, sizeof path), 4);
    EXPECT_STREQ(path, "C:\\");

    TQ2CTL_ModulePath(GetModuleHandleA(nullptr));
    char fileName[1024];
    DWORD length = GetModuleFileNameA(nullptr, fileName, sizeof fileName);
    ASSERT_GT(length, 0u);
    std::string folder(fileName, std::strrchr(fileName, '\\'));
    EXPECT_EQ(TQ2CTL_GetModulePath(path, sizeof path), static_cast<int>(folder.size()) + 1);
    EXPECT_EQ(std::string(path), folder);

    // A short buffer gets the path cut, the result is still the full length plus one.
    char shortBuffer[4];
    EXPECT_EQ(TQ2CTL_GetModulePath(shortBuffer, sizeof shortBuffer), static_cast<int>(folder.size()) + 1);
    EXPECT_EQ(std::strlen(shortBuffer), 3u);
}

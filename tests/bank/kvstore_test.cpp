// The per-user key-value store behind the remembered bank files and the
// widget library's settings.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "platform/kvstore.h"
#include "tests/bank/bank_test_env.h"
#ifdef _WIN32
#include <windows.h>
#endif

namespace {
// Backslashes separate the levels of a key. Off Windows they become folders under config/ in the
// test folder, as the path probed in the last test shows.
const char* const kKey = "Quarn_Audio\\StoreTest";
}

TEST(KvStore, TextsBinariesAndIntegers) {
    TestFolder();
    ASSERT_EQ(KvWriteString(kKey, "Text", "C:\\banks\\my.bnk"), 1);
    char text[32];
    ASSERT_EQ(KvReadString(kKey, "Text", text, sizeof text), 1);
    EXPECT_STREQ(text, "C:\\banks\\my.bnk");
    // An empty text is a stored value: its read returns 1, while a missing name also leaves the
    // buffer empty but returns 0.
    ASSERT_EQ(KvWriteString(kKey, "Text", ""), 1);  // replaced
    EXPECT_EQ(KvReadString(kKey, "Text", text, sizeof text), 1);
    EXPECT_STREQ(text, "");

    unsigned char block[44];
    // The bytes run 0, 5, 10 up to 215, all different, so a shifted copy shows. The leading zero
    // catches a copy that stops at a terminator.
    for (int i = 0; i < 44; ++i) block[i] = static_cast<unsigned char>(i * 5);
    ASSERT_EQ(KvWriteBinary(kKey, "Block", block, sizeof block), 1);
    unsigned char back[44] = {};
    ASSERT_EQ(KvReadBinary(kKey, "Block", back, sizeof back), 1);
    EXPECT_EQ(std::memcmp(back, block, sizeof block), 0);
    EXPECT_EQ(KvReadBinary(kKey, "Block", back, 40), 0);  // another size
    int got = 0;
    unsigned char wider[64] = {};
    ASSERT_EQ(KvReadBinaryUpTo(kKey, "Block", wider, sizeof wider, &got), 1);  // a shorter value is taken
    EXPECT_EQ(got, 44);
    EXPECT_EQ(std::memcmp(wider, block, sizeof block), 0);
    // One byte short of the 44 stored, the closest size that must fail.
    EXPECT_EQ(KvReadBinaryUpTo(kKey, "Block", wider, 43, &got), 0);  // a larger one is not
    EXPECT_EQ(KvReadBinaryUpTo(kKey, "NoBlock", wider, sizeof wider, &got), 0);

    ASSERT_EQ(KvWriteDword(kKey, "Mode", 0xDEADBEEFu), 1);
    uint32_t mode = 0;
    ASSERT_EQ(KvReadDword(kKey, "Mode", &mode), 1);
    EXPECT_EQ(mode, 0xDEADBEEFu);
}

TEST(KvStore, MissingWrongTypeAndTooLongCountAsEmpty) {
    TestFolder();
    // The old content proves that a failed read empties the buffer instead of leaving it
    // untouched.
    char text[2048] = "stale";
    EXPECT_EQ(KvReadString("Quarn_Audio\\NoSuchKey", "B0", text, sizeof text), 0);
    EXPECT_STREQ(text, "");
#ifdef _WIN32
    HKEY key = nullptr;
    // RegOpenKeyExA opens existing keys and creates none, so the check cannot cause what it looks
    // for.
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, "Quarn_Audio\\NoSuchKey", 0, KEY_READ, &key), ERROR_SUCCESS)
        << "a read created the key";
    if (key) RegCloseKey(key);
#endif

    ASSERT_EQ(KvWriteDword(kKey, "Typed", 7), 1);
    // The read above emptied the buffer, so it is filled again.
    std::strcpy(text, "stale");
    EXPECT_EQ(KvReadString(kKey, "Typed", text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    ASSERT_EQ(KvWriteString(kKey, "Typed", "now a text"), 1);  // a name has one type at a time
    uint32_t value = 0;
    EXPECT_EQ(KvReadDword(kKey, "Typed", &value), 0);

    // The 2048-byte buffer must also hold the terminator: 2047 characters just fit, 2048 would
    // need 2049 bytes.
    std::string longest(2047, 'p'), tooLong(2048, 'p');
    ASSERT_EQ(KvWriteString(kKey, "Long", longest.c_str()), 1);
    EXPECT_EQ(KvReadString(kKey, "Long", text, sizeof text), 1);
    EXPECT_EQ(std::string(text), longest);
    // Writing has no such limit here; the read fails and gives an empty text, not a cut one.
    ASSERT_EQ(KvWriteString(kKey, "Long", tooLong.c_str()), 1);
    EXPECT_EQ(KvReadString(kKey, "Long", text, sizeof text), 0);
    EXPECT_STREQ(text, "");
}

#ifndef _WIN32
TEST(KvStore, UnsafeKeyAndValueNamesAreRefused) {
    TestFolder();
    // In turn: a step to the parent, an empty key, a forward slash, and an empty level between two
    // backslashes.
    for (const char* key : {"Quarn_Audio\\..\\x", "", "a/b", "Quarn_Audio\\\\x"})
        EXPECT_EQ(KvWriteString(key, "v", "t"), 0) << key;
    for (const char* name : {"../v", ".hidden", "a/b", ""})
        EXPECT_EQ(KvWriteString(kKey, name, "t"), 0) << name;
    std::string folder = TestFolder() + "config/Quarn_Audio/NoSuchKey";
    EXPECT_EQ(ReadBytes(folder).size(), 0u);
    // Mode "r" creates nothing, and on Linux it opens a directory too, so null means neither a
    // file nor a folder is there.
    FILE* probe = std::fopen(folder.c_str(), "r");
    EXPECT_EQ(probe, nullptr) << "a read created the key";
    if (probe) std::fclose(probe);
}
#endif

// A private per-user world for the bank tests: a fresh temporary folder that
// holds the test's files and, on POSIX, serves as the configuration folder
// (key-value store) and the clipboard folder. On Windows the registry of the
// test's Wine prefix is private already; the remembered bank files are reset
// around each test so no later Engine loads a test's file.
#pragma once
#include <string>
#include <vector>

// The folder of this test program's files (created once), with a trailing separator.
const std::string& TestFolder();

// A path inside TestFolder().
std::string TestPath(const std::string& name);

// Clears the Engine's remembered bank files and dialog paths in the store.
void ForgetRememberedFiles();

std::vector<unsigned char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// A private per-user world for the bank tests: a fresh temporary folder that
// holds the test's files and, on POSIX, serves as the configuration folder
// (key-value store) and the clipboard folder. On Windows the registry of the
// test's Wine prefix is private already; the remembered bank files are reset
// around each test so no later Engine loads a test's file.
#pragma once
#include <string>
#include <thread>
#include <vector>

// The folder of this test program's files (created once), with a trailing separator.
const std::string& TestFolder();

// A path inside TestFolder().
std::string TestPath(const std::string& name);

// Clears the Engine's remembered bank files and dialog paths in the store.
void ForgetRememberedFiles();

// Closes the next message box titled title that the code under test shows
// (Windows; elsewhere no message box is ever shown and this does nothing).
// Text() waits for it and gives its text, empty when none came within 30 s.
struct MessageCloser {
    explicit MessageCloser(const char* title);
    ~MessageCloser();
    std::string Text();
    struct State;
    State* state;
};

std::vector<unsigned char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// The editor's help commands open readme.txt and license.txt from the
// plug-in's own folder: the build writes both beside the library with
// Windows line endings, and the shell's "open" verb shows them in a viewer.
#include <cstdio>
#include <string>
#include "tests/editor/editor_fixture.h"

namespace editor_test {
namespace {

// Both tests walk one table of command number, file name and expected first line. The first reads
// each file as raw bytes from the folder of the loaded module and checks its opening, line ends
// and line widths. The second sends each command to the editor's main window, polls the desktop's
// top-level windows until a title contains the file name, then closes that viewer before the next
// command.
struct HelpFile {
    int command;
    const char* name;
    const char* firstLine;
};
const HelpFile kHelpFiles[] = {
    {888, "readme.txt", "Nimbo-V1 - stereo reverb plug-in"},
    {889, "license.txt", "MIT License"},
};

std::string PluginFolder(HMODULE module) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, sizeof path);
    std::string folder = path;
    // The + 1 keeps the trailing separator, so a file name can be appended directly. Without any
    // separator, npos + 1 wraps to 0 and the folder is empty.
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

std::string ReadFile(const std::string& path) {
    std::string text;
    // Binary mode matters: text mode would turn "\r\n" into "\n" and hide the line endings under
    // test. A file that can't be opened yields an empty string, which the caller asserts against.
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
        std::fclose(file);
    }
    return text;
}

struct TitleSearch {
    const char* name;
    HWND found;
};

BOOL CALLBACK FindViewer(HWND window, LPARAM lParam) {
    TitleSearch* search = reinterpret_cast<TitleSearch*>(lParam);
    char title[512] = {};
    GetWindowTextA(window, title, sizeof title);
    // Lower-casing makes the match ignore the title's case, so names in the table must be lower
    // case.
    CharLowerA(title);
    if (IsWindowVisible(window) && std::strstr(title, search->name)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// A visible top-level window whose title names the file, waited for while
// the viewer starts in its own process.
HWND WaitForViewer(const char* name) {
    TitleSearch search = {name, nullptr};
    // 300 rounds with 100 ms sleeps allow about 30 seconds. Pumping messages keeps this thread's
    // windows responsive meanwhile.
    for (int round = 0; round < 300 && !search.found; ++round) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        EnumWindows(FindViewer, reinterpret_cast<LPARAM>(&search));
        if (!search.found) Sleep(100);
    }
    return search.found;
}

class HelpFilesTest : public EditorTest {};

TEST_F(HelpFilesTest, BothDocumentsLieBesideThePluginWithWindowsLineEndings) {
    const std::string folder = PluginFolder(PluginModule());
    for (const HelpFile& file : kHelpFiles) {
        SCOPED_TRACE(file.name);
        const std::string text = ReadFile(folder + file.name);
        ASSERT_FALSE(text.empty());
        // The + 2 takes in "\r\n": for "MIT License" 11 + 2 = 13 bytes are compared, so a longer
        // first line fails.
        EXPECT_EQ(text.compare(0, std::strlen(file.firstLine) + 2, std::string(file.firstLine) + "\r\n"), 0);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\n') continue;
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line feed at byte " << i;
        }
        // Readable in Notepad at 80 columns.
        size_t lineStart = 0;
        for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", lineStart)) {
            EXPECT_LE(end - lineStart, 79u) << text.substr(lineStart, end - lineStart);
            // Skips both end bytes: a 32-character first line ends at 32 and the next starts at
            // 34.
            lineStart = end + 2;
        }
    }
}

TEST_F(HelpFilesTest, HelpCommandsOpenTheDocumentsInAViewer) {
    AEffect* effect = NewEffect();
    ASSERT_NE(effect, nullptr);
    HWND main = OpenEditor(effect, NewHostWindow());
    ASSERT_NE(main, nullptr);
    for (const HelpFile& file : kHelpFiles) {
        SCOPED_TRACE(file.name);
        SendMessageA(main, WM_COMMAND, file.command, 0);
        HWND viewer = WaitForViewer(file.name);
        ASSERT_NE(viewer, nullptr) << "no window shows " << file.name;
        // Posting does not wait on the viewer's thread; the loop below then gives it about five
        // seconds to go.
        PostMessageA(viewer, WM_CLOSE, 0, 0);
        for (int round = 0; round < 100 && IsWindow(viewer); ++round) Sleep(50);
    }
    EXPECT_TRUE(IsWindow(main));
}

}  // namespace
}  // namespace editor_test

// What a render has to say (warnings, failures, its summary line): written
// at once, or held while the file renders beside others and written when
// every file before it in the batch is done, so that a batch says the same,
// in the same order, whatever the number of jobs.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

struct RenderMessages {
    bool held = false;  // false: each message is written as it is said
    struct Line {
        bool toStdout;
        std::string text;
    };
    std::vector<Line> lines;
};

// printf-style; `stream` is stdout or stderr. Null messages write at once.
void Say(RenderMessages* messages, std::FILE* stream, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Writes the held messages in the order they were said, and forgets them.
void WriteHeldMessages(RenderMessages* messages);

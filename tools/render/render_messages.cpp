#include "tools/render/render_messages.h"
#include <cstdarg>

void Say(RenderMessages* messages, std::FILE* stream, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    if (!messages || !messages->held) {
        std::vfprintf(stream, format, arguments);
        va_end(arguments);
        return;
    }
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(&text[0], text.size() + 1, format, again);
    va_end(again);
    messages->lines.push_back({stream == stdout, text});
}

void WriteHeldMessages(RenderMessages* messages) {
    for (const RenderMessages::Line& line : messages->lines) std::fputs(line.text.c_str(), line.toStdout ? stdout : stderr);
    messages->lines.clear();
}

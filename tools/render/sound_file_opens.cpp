/*
 * Hands out one process-wide mutex, built thread-safely on first use.
 */
#include "tools/render/sound_file_opens.h"

std::mutex& SoundFileOpens() {
    static std::mutex opens;
    return opens;
}

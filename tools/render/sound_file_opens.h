// libsndfile keeps the error of a failed open in one place for the whole
// process, so renders on several threads open their files one at a time:
// an open and the reading of its error are one step under this lock.
#pragma once
#include <mutex>

std::mutex& SoundFileOpens();

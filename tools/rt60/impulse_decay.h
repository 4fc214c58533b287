// Impulse responses of presets through the real block process, and their
// decay time from the Schroeder (backward) integral.
#pragma once
#include <vector>
#include "engine/preset_record.h"

// The left and right responses of record to a unit impulse at the first
// sample, rendered at sampleRate for the given number of samples. Empty when
// no Engine could be made.
struct ImpulseResponse {
    std::vector<float> left, right;
};
ImpulseResponse RenderImpulse(const PresetRecord& record, float sampleRate, int samples);

// The same with the record's dry path off: the reverb alone, as every decay
// figure of the factory bank is measured (the direct sound is no decay).
ImpulseResponse RenderReverbAlone(PresetRecord record, float sampleRate, int samples);

// RT60 in seconds from the energy decay curve: the least-squares slope of the
// curve between -5 and -35 dB (T30), extended to 60 dB. 0 when the curve never
// falls 35 dB (a response too short to measure, or no decay).
double DecayTime(const std::vector<float>& response, float sampleRate);

// The samples [first, last) where that curve lies between -5 and -35 dB: the
// stretch the decay time is fitted to. 0 when the curve never falls 35 dB.
int FitStretch(const std::vector<float>& response, int* first, int* last);

// The first sample within 40 dB of the response's peak (0 for silence): where
// the sound arrives, after the pre-delay.
int FirstArrival(const std::vector<float>& response);

// Energy of the samples [from, to) of the response.
double Energy(const std::vector<float>& response, int from, int to);

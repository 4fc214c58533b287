// The picture of an impulse response's decay: short-time energy in dB over
// time for both channels, with the backward-integrated (Schroeder) decay
// curves and the RT60 read from them.
#pragma once
#include <string>
#include <vector>

struct DecayCurve {
    std::vector<double> shortTimeDb;  // one value per window, relative to the peak window
    std::vector<double> schroederDb;  // one value per window, 0 dB at the start
    double windowSeconds;
    double rt60;                      // seconds, DecayTime of the response; 0 if not measurable
};

DecayCurve AnalyseDecay(const std::vector<float>& response, int sampleRate);

// Writes the PNG; 1 on success.
int WriteDecayPlot(const std::string& path, const DecayCurve& left, const DecayCurve& right,
                   const std::string& title);

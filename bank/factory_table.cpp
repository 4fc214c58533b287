// The factory table. Every entry: colorDelay 1, colorCoef 0, dryLevel 0.5,
// wetLevel 0.5, spare all 0.
#include "bank/factory_bank.h"

namespace {

const FactoryPresetEntry kFactoryTable[] = {
    {"R1 PLATE 1", 0,
     {0.036f, 1.0f, 0.0f,
      {0.01333f, 0.01688f, 0.01862f, 0.0288f, 0.033f, 0.035f, 0.03666f, 0.0398f, 0.042f, 0.046f},
      {0.6681f, 0.596f, 0.565f, 0.607f, 0.58179f, 0.577f, 0.579f, 0.561f, 0.556f, 0.505f},
      {0.0f, 0.0f, 0.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f},
      0.0f, 0.0f, 0.0f,
      {0.005f, 0.009f, 0.01464f, 0.00861f},
      {0.625f, 0.625f, 0.625f, 0.0f},
      {0.0f, 0.5f, 1.0f, 0.0f},
      0.5f, 0.5f, 0.025f, 0.0f, -1.0f,
      {}}},
};

const int kTableEntries = static_cast<int>(sizeof kFactoryTable / sizeof kFactoryTable[0]);

}  // namespace

const FactoryPresetEntry* FactoryEntry(int presetNumber) {
    if (presetNumber < 1 || presetNumber > kTableEntries) return nullptr;
    return &kFactoryTable[presetNumber - 1];
}

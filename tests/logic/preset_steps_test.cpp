// The bank-step rule of the main window's arrows, on a real Engine with banks
// of different sizes (the editor's window is not needed to show the rule).
#include <gtest/gtest.h>
#include "bank/bank_model.h"
#include "instance/preset_ops.h"
#include "editor/logic/preset_steps.h"

namespace {

struct StepCase {
    int fromBank, fromPreset;
    int direction;
    int toBank, toPreset;
};

class PresetStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = CreateEngine();
        ASSERT_NE(engine, nullptr);
        ASSERT_EQ(CurrentPresetCount(engine), 73);
        ASSERT_EQ(NewBank(engine, 2, 5), 1);   // bank 2: 5 presets
        ASSERT_EQ(NewBank(engine, 4, 80), 1);  // bank 4: 80 presets, bank 3 empty
    }
    void TearDown() override {
        Engine* slot[1] = {engine};
        DestroyEngine(slot);
    }
    Engine* engine = nullptr;
};

TEST_F(PresetStepsTest, BankStepsKeepThePresetNumberOrFallBackToPresetOne) {
    const StepCase cases[] = {
        {1, 3, 1, 2, 3},    // bank 2 holds preset 3
        {1, 10, 1, 2, 1},   // bank 2 has only 5 presets: its preset 1
        {2, 4, 1, 4, 4},    // bank 3 is empty and skipped
        {4, 60, 1, 1, 60},  // from bank 4 it wraps to bank 1
        {4, 78, 1, 1, 1},   // bank 1 has 73 presets: its preset 1
        {1, 3, -1, 4, 3},   // backwards from bank 1 wraps to bank 4
        {2, 2, -1, 1, 2},
        {4, 75, -1, 2, 1},  // bank 3 skipped, bank 2 lacks 75
    };
    for (const StepCase& c : cases) {
        SelectPreset(engine, c.fromBank, c.fromPreset);
        ASSERT_EQ(CurrentBank(engine), c.fromBank);
        ASSERT_EQ(CurrentPreset(engine), c.fromPreset);
        StepBank(engine, c.direction);
        EXPECT_EQ(CurrentBank(engine), c.toBank) << c.fromBank << "/" << c.fromPreset << " dir " << c.direction;
        EXPECT_EQ(CurrentPreset(engine), c.toPreset) << c.fromBank << "/" << c.fromPreset << " dir " << c.direction;
    }
}

TEST_F(PresetStepsTest, BankStepWithNoOtherBankStaysPut) {
    ClearBank(EngineBanks(engine), 2);
    ClearBank(EngineBanks(engine), 4);
    SelectPreset(engine, 1, 40);
    StepBank(engine, 1);
    EXPECT_EQ(CurrentBank(engine), 1);
    EXPECT_EQ(CurrentPreset(engine), 40);
    StepBank(engine, -1);
    EXPECT_EQ(CurrentBank(engine), 1);
    EXPECT_EQ(CurrentPreset(engine), 40);
}

TEST_F(PresetStepsTest, PresetStepsStopAtTheEnds) {
    SelectPreset(engine, 2, 5);
    StepNextPreset(engine);
    EXPECT_EQ(CurrentPreset(engine), 5);
    SelectPreset(engine, 2, 1);
    StepPreviousPreset(engine);
    EXPECT_EQ(CurrentPreset(engine), 1);
    StepNextPreset(engine);
    EXPECT_EQ(CurrentPreset(engine), 2);
}

}  // namespace

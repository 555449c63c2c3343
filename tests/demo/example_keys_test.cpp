/*
 * Drives the demo's key handling by sending WM_KEYDOWN through WindowProc, then checks the globals
 * the keys change: the per-point pointScale and pointAlpha tables, selectedPoint and showHelp,
 * plus the Example's quit flag. The fixture scripts a single IDNO answer before building the
 * Example. Its constructor shows one message box and takes a yes as full screen. The tables and
 * flags are globals shared by every test, so the fixture resets the flags and constructing the
 * Example resets the tables. Table-driven cases also reset point 0 themselves.
 */
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "app/window_proc.h"
#include "demo/example.h"
#include "platform/window/window_testing.h"

class ExampleKeys : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already set in the environment; SDL's dummy driver
        // lets the tests run without a display.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        wintest::ResetWindowTesting();
        selectedPoint = 0;
        showHelp = 0;
        // Answers must be scripted before the Example is built, since its constructor asks for
        // them.
        wintest::ScriptMessageBoxAnswers({IDNO});
        example.reset(new Example);
    }
    void TearDown() override { wintest::ResetWindowTesting(); }

    // Every WM_KEYDOWN is answered with 0.
    static void Press(WPARAM key, int times = 1) {
        // ASSERT_EQ in a void helper only returns from Press, so a failed key stops the remaining
        // presses but not the test.
        for (int i = 0; i < times; ++i) ASSERT_EQ(0, WindowProc(nullptr, WM_KEYDOWN, key, 0));
    }

    std::unique_ptr<Example> example;
};

TEST_F(ExampleKeys, FreshState) {
    EXPECT_EQ("Velmora", example->name);
    EXPECT_EQ(640, example->width);
    EXPECT_EQ(480, example->height);
    EXPECT_EQ(0, example->fullScreen);
    EXPECT_EQ(nullptr, example->textPrinter);
    EXPECT_EQ(nullptr, example->texture);
    EXPECT_EQ(nullptr, example->vertexBuffer);
    for (int i = 0; i < kPointCount; ++i) {
        EXPECT_EQ(0.06f, pointScale[i]);
        EXPECT_EQ(1.0f, pointAlpha[i]);
    }
    EXPECT_EQ(0, selectedPoint);
    EXPECT_STREQ("MAGENTA", pointNames[selectedPoint]);
    EXPECT_EQ(0, showHelp);
    ASSERT_EQ(1u, wintest::MessageBoxesShown().size());
    EXPECT_EQ("Modo de Ejecuci\xF3n", wintest::MessageBoxesShown()[0].caption);
}

// Changing point 0 and then building a second Example shows that construction puts the tables back
// to 0.06 and 1.0; the IDYES answer selects full screen.
TEST_F(ExampleKeys, ConstructionRestoresTheTables) {
    Press(VK_SUBTRACT);
    Press(VK_NEXT);
    wintest::ScriptMessageBoxAnswers({IDYES});
    Example second;
    EXPECT_EQ(1, second.fullScreen);
    EXPECT_EQ(0.06f, pointScale[0]);
    EXPECT_EQ(1.0f, pointAlpha[0]);
}

namespace {

struct RangeCase {
    const char* label;
    WPARAM key;
    int presses;
    float* table;
    float expected;  // exact single-precision value
};

}  // namespace

// The test looks at the value before the step; steps are single-precision additions.
TEST_F(ExampleKeys, ValueRangesAreExact) {
    // Traced from 0.06 in steps of 0.01: after fourteen steps the accumulated float is 0.20000003,
    // just over 0.2, so every later press finds it past the limit and leaves it; from 0.0 downward
    // no step is taken, and alpha already at 1.0 is not raised.
    const RangeCase cases[] = {
        {"six scale steps down land on zero", VK_SUBTRACT, 6, pointScale, 0.0f},
        {"and further steps do nothing", VK_SUBTRACT, 9, pointScale, 0.0f},
        {"fourteen scale steps up pass 0.2", VK_ADD, 14, pointScale, 0.20000003f},
        {"and stop there", VK_ADD, 20, pointScale, 0.20000003f},
        {"alpha cannot rise above 1", VK_PRIOR, 3, pointAlpha, 1.0f},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Point 0 is reset for every case because the fixture resets the tables only once per
        // test.
        pointScale[0] = 0.06f;
        pointAlpha[0] = 1.0f;
        Press(c.key, c.presses);
        EXPECT_EQ(c.expected, c.table[0]);
    }
}

TEST_F(ExampleKeys, AlphaDipsBelowZeroAndComesBack) {
    // Twenty Page Down steps of 0.05 from 1.0 carry float rounding error, so the value ends just
    // below zero rather than at zero; the next Page Down leaves it there.
    Press(VK_NEXT, 20);
    const float lowest = pointAlpha[0];
    EXPECT_LT(lowest, 0.0f);
    EXPECT_NEAR(-0.00000016f, lowest, 0.00000002f);
    Press(VK_NEXT);
    EXPECT_EQ(lowest, pointAlpha[0]);
    Press(VK_PRIOR);
    EXPECT_NEAR(0.05f, pointAlpha[0], 2e-7f);  // 0.05 less the dip below zero
    // Thirty steps are more than enough; the value is capped at exactly 1.0.
    Press(VK_PRIOR, 30);
    EXPECT_EQ(1.0f, pointAlpha[0]);
}

TEST_F(ExampleKeys, SelectionKeepsEachPointsValues) {
    // F2 to F6 select points 0 to 4 in order.
    const WPARAM selectKeys[kPointCount] = {VK_F2, VK_F3, VK_F4, VK_F5, VK_F6};
    for (int point = 0; point < kPointCount; ++point) {
        Press(selectKeys[point]);
        EXPECT_EQ(point, selectedPoint);
        Press(VK_SUBTRACT, point);  // point i gets i steps down
    }
    for (int point = 0; point < kPointCount; ++point) {
        float expected = 0.06f;
        // Subtracting 0.01 one step at a time reproduces the rounding of repeated steps, so
        // EXPECT_EQ can compare exactly.
        for (int step = 0; step < point; ++step) expected -= 0.01f;
        EXPECT_EQ(expected, pointScale[point]) << pointNames[point];
        EXPECT_EQ(1.0f, pointAlpha[point]);
    }
    // F4 selects index 2, whose name is GREEN.
    Press(VK_F4);
    EXPECT_STREQ("GREEN", pointNames[selectedPoint]);
}

TEST_F(ExampleKeys, HelpTogglesAndEscapeQuits) {
    Press(VK_F1);
    EXPECT_EQ(1, showHelp);
    Press(VK_F1);
    EXPECT_EQ(0, showHelp);
    EXPECT_EQ(0, example->quit);
    Press(VK_ESCAPE);
    EXPECT_EQ(1, example->quit);
}

// The inert keys include the main-keyboard plus and minus, unlike the keypad VK_ADD and
// VK_SUBTRACT that change the scale.
TEST_F(ExampleKeys, OtherKeysDoNothing) {
    const WPARAM inert[] = {'A', 'Z', '0', '9', VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_OEM_PLUS, VK_OEM_MINUS,
                            VK_F7, VK_F12, VK_RETURN, VK_SPACE, VK_NUMPAD0, VK_HOME, VK_END};
    for (WPARAM key : inert) Press(key);
    for (int i = 0; i < kPointCount; ++i) {
        EXPECT_EQ(0.06f, pointScale[i]);
        EXPECT_EQ(1.0f, pointAlpha[i]);
    }
    EXPECT_EQ(0, selectedPoint);
    EXPECT_EQ(0, showHelp);
    EXPECT_EQ(0, example->quit);
}

// The echo diagrams of the ACI displays: the numbers and texts of the worked
// case, the heights of its four echoes, echoes below the line for a negative
// feedback, the count of the long train, and the bounded drawing of trains of
// millions of echoes against a plain one-line-per-echo drawing.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "editor/logic/echo_diagram.h"

namespace {

struct Line {
    int x1, y1, x2, y2;
};

struct Recording {
    std::vector<std::pair<std::pair<int, int>, std::string>> texts;
    std::vector<Line> echoes;
    std::vector<Line> axes;
};

void RecordText(void* context, int x, int y, const char* text) {
    static_cast<Recording*>(context)->texts.push_back({{x, y}, text});
}
void RecordEcho(void* context, int x1, int y1, int x2, int y2) {
    static_cast<Recording*>(context)->echoes.push_back({x1, y1, x2, y2});
}
void RecordAxis(void* context, int x1, int y1, int x2, int y2) {
    static_cast<Recording*>(context)->axes.push_back({x1, y1, x2, y2});
}

Recording Draw(int kind, std::vector<EchoComb> combs, double range, int allEchoes) {
    combs.resize(kEchoMaxCombs, EchoComb{0.0f, 0.0f});
    Recording recording;
    const EchoPainter painter = {&recording, RecordText, RecordEcho, RecordAxis};
    DrawEchoDiagram(kind, combs.data(), range, allEchoes, &painter);
    return recording;
}

std::string TextAt(const Recording& recording, int x, int y) {
    for (const auto& text : recording.texts)
        if (text.first.first == x && text.first.second == y) return text.second;
    return "(none)";
}

// The pixels a set of vertical lines from the zero line covers on the display
// (a line ends before its end point).
typedef std::set<std::pair<int, int>> Picture;
void Cover(Picture* picture, int x, int y1, int y2) {
    if (x < 0 || x >= kEchoDisplayWidth) return;
    const int step = y2 > y1 ? 1 : -1;
    for (int y = y1; y != y2; y += step)
        if (y >= 0 && y < kEchoDisplayHeight) picture->insert({x, y});
}
Picture PictureOf(const std::vector<Line>& lines) {
    Picture picture;
    for (const Line& line : lines) Cover(&picture, line.x1, line.y1, line.y2);
    return picture;
}

// One line per echo, the way a plain loop draws them: time and amplitude
// carried from echo to echo.
Picture PlainAllEchoes(int kind, const std::vector<EchoComb>& combs, double range) {
    std::vector<EchoComb> all = combs;
    all.resize(kEchoMaxCombs, EchoComb{0.0f, 0.0f});
    const EchoNumbers numbers = EchoDiagramNumbers(kind, all.data(), range);
    const EchoGeometry g = EchoDiagramGeometry(kind, numbers.rt, range);
    Picture picture;
    for (int i = 0; i < numbers.combCount; ++i) {
        if (!(numbers.passes[i] > 0)) continue;
        const long count = static_cast<long>(numbers.passes[i]);
        double time = 0, amplitude = 1;
        for (long j = 0; j < count; ++j) {
            time += all[i].delay;
            amplitude *= all[i].feedback;
            const int x = g.originX + static_cast<int>(std::trunc(time * g.scaleX));
            Cover(&picture, x, g.axisY, g.axisY - EchoHeight(amplitude, range, g.scaleY));
        }
    }
    return picture;
}

TEST(EchoDiagramTest, WorkedCaseNumbersTextsAndTheFourEchoHeights) {
    // Feedback 0.5, delay 0.1 s, range 20 dB.
    EXPECT_NEAR(EchoPasses(0.5, 20.0), 4.3219281, 1e-6);
    const EchoGeometry g = EchoDiagramGeometry(kReflectionDisplay, 0.43219281, 20.0);
    EXPECT_DOUBLE_EQ(g.scaleY, 1.975);
    EXPECT_EQ(g.originX, 10);
    EXPECT_EQ(g.axisWidth, 145);
    EXPECT_EQ(g.axisY, 47);

    const Recording all = Draw(kReflectionDisplay, {{0.1f, 0.5f}}, 20.0, 1);
    EXPECT_EQ(TextAt(all, 160, 8), "n=4.32");
    EXPECT_EQ(TextAt(all, 203, 8), "t=0.432s");
    EXPECT_EQ(TextAt(all, 160, 70), "RT : 0.43219s");
    EXPECT_EQ(TextAt(all, 160, 20), "n=0.00");  // REF 2 and REF 3: feedback 0
    EXPECT_EQ(TextAt(all, 203, 32), "t=0.000s");
    ASSERT_EQ(all.echoes.size(), 4u);
    const int heights[4] = {27, 15, 3, 0};
    for (int j = 0; j < 4; ++j) {
        const Line& line = all.echoes[j];
        // At 0.1, 0.2, 0.3, 0.4 s of an axis whose 145 pixels span 0.43219 s.
        EXPECT_EQ(line.x1, 10 + static_cast<int>((j + 1) * 0.1f * (145 / 0.43219281))) << j;
        EXPECT_EQ(line.x2, line.x1);
        EXPECT_EQ(line.y1, 47);
        EXPECT_EQ(line.y1 - line.y2, heights[j]) << "echo " << j + 1;
    }
    // The axes: time origin from y 8 to 87, zero line across the axis width.
    ASSERT_EQ(all.axes.size(), 2u);
    EXPECT_EQ(all.axes[0].x1, 10);
    EXPECT_EQ(all.axes[0].y1, 8);
    EXPECT_EQ(all.axes[0].y2, 87);
    EXPECT_EQ(all.axes[1].x2, 155);

    // First echo only: the echo (twice) and the slope to RT on the zero line.
    const Recording first = Draw(kReflectionDisplay, {{0.1f, 0.5f}}, 20.0, 0);
    ASSERT_EQ(first.echoes.size(), 3u);
    EXPECT_EQ(first.echoes[0].y2, 47 - 27);
    EXPECT_EQ(first.echoes[2].x1, first.echoes[0].x1);
    EXPECT_EQ(first.echoes[2].y1, 47 - 27);
    EXPECT_EQ(first.echoes[2].x2, 155);
    EXPECT_EQ(first.echoes[2].y2, 47);
}

TEST(EchoDiagramTest, NegativeFeedbackAlternatesBelowTheLine) {
    const Recording all = Draw(kDecayDisplay, {{0.1f, -0.5f}}, 20.0, 1);
    ASSERT_EQ(all.echoes.size(), 4u);
    const int heights[4] = {-27, 15, -3, 0};
    for (int j = 0; j < 4; ++j) EXPECT_EQ(all.echoes[j].y1 - all.echoes[j].y2, heights[j]) << j;
    // The decay display: one comb, a longer axis, RT = t.
    EXPECT_EQ(TextAt(all, 160, 70), "RT : 0.43219s");
    EXPECT_EQ(TextAt(all, 160, 20), "(none)");
    EXPECT_EQ(all.axes[1].x2, 10 + 165);
}

TEST(EchoDiagramTest, PassesAndDecayTimesOfTheEdgeValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct {
        double feedback, range, passes;
    } cases[] = {
        {0.0, 20, 0},  {1.0, 20, 0},  {-1.0, 20, 0}, {1.5, 48, 0}, {-7.0, 48, 0},
        {nan, 20, 0},  {inf, 20, 0},  {-inf, 20, 0},
        {0.95, 48, 1 + std::log(std::pow(10.0, -2.4)) / std::log(0.95)},  // 108.7
        {-0.5, 20, 4.3219281},
    };
    for (const auto& c : cases) EXPECT_NEAR(EchoPasses(c.feedback, c.range), c.passes, 1e-6) << c.feedback;

    // Range 48 with feedback 0.95: 108 echo lines.
    EXPECT_EQ(Draw(kReflectionDisplay, {{0.05f, 0.95f}}, 48.0, 1).echoes.size(), 108u);
    // No decay time draws no echo line, in either mode.
    for (int allEchoes : {0, 1})
        EXPECT_TRUE(Draw(kReflectionDisplay, {{0.1f, 1.0f}, {0.2f, -1.0f}, {0.3f, 0.0f}}, 20.0, allEchoes).echoes.empty());
    // RT: the longest t of the reflections; a negative t on the decay display shows 0.
    EXPECT_EQ(TextAt(Draw(kReflectionDisplay, {{0.1f, 0.5f}, {0.2f, 0.5f}, {-0.5f, 0.5f}}, 20, 0), 160, 70),
              "RT : 0.86439s");
    EXPECT_EQ(TextAt(Draw(kDecayDisplay, {{-0.1f, 0.5f}}, 20, 0), 160, 70), "RT : 0.00000s");
}

TEST(EchoDiagramTest, LongTrainsDrawTheSamePictureWithAFewLinesPerColumn) {
    const struct {
        int kind;
        std::vector<EchoComb> combs;
        double range;
    } cases[] = {
        {kReflectionDisplay, {{0.1f, 0.9999f}}, 48},                                // 55 000 echoes
        {kReflectionDisplay, {{0.1f, -0.9999f}, {0.05f, 0.999f}, {0.3f, 0.99f}}, 36},
        {kDecayDisplay, {{0.7f, -0.99995f}}, 20},
        {kReflectionDisplay, {{0.2f, 0.999f}, {-0.02f, -0.9995f}, {0.0f, 0.9f}}, 24},  // to the left, at the origin
        {kReflectionDisplay, {{0.2f, 0.5f}, {0.001f, 0.999f}}, 40},                  // one comb crowded at the start
    };
    for (const auto& c : cases) {
        const Recording bounded = Draw(c.kind, c.combs, c.range, 1);
        EXPECT_LE(bounded.echoes.size(), 2u * kEchoDisplayWidth * c.combs.size());
        EXPECT_EQ(PictureOf(bounded.echoes), PlainAllEchoes(c.kind, c.combs, c.range)) << c.combs[0].feedback;
    }
}

TEST(EchoDiagramTest, RecordValuesOfAnyMagnitudeStayOnBoundedLines) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float nearOne = std::nextafter(1.0f, 0.0f);  // about 1e8 echoes at 48 dB
    const std::vector<EchoComb> cases[] = {
        {{0.1f, nearOne}, {0.3f, -nearOne}, {1.0f, 0.99999f}},
        {{nan, 0.5f}, {inf, 0.5f}, {-inf, -0.5f}},
        {{3.0e38f, nearOne}, {-3.0e38f, 0.9f}, {1e-38f, -nearOne}},
        {{0.1f, nan}, {0.1f, inf}, {0.1f, 1e-38f}},
    };
    for (const auto& combs : cases)
        for (int kind : {kReflectionDisplay, kDecayDisplay})
            for (int allEchoes : {0, 1}) {
                const Recording recording = Draw(kind, combs, 48.0, allEchoes);
                EXPECT_LE(recording.echoes.size(), 2u * kEchoDisplayWidth * 3);
                for (const Line& line : recording.echoes)
                    for (int v : {line.x1, line.y1, line.x2, line.y2}) EXPECT_LE(std::abs(v), 30000);
            }
}

}  // namespace

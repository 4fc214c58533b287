// The factory table: twelve families of six presets (a base and its variants
// "lake", "mat", "crystal", "lead", "anvil") and "R1 Cavern 1" at the end.
// Every entry: colorDelay 1, colorCoef 0, dryLevel 0.5, wetLevel 0.5, spare 0.
//
// How the bases are voiced (values not fixed by the product's own tables):
// - The names promise a ladder of decay times, and the bases keep it. Measured
//   on the reverb alone at 44100 Hz (RT60 from the -5..-35 dB slope of the
//   backward-integrated impulse response: nimbo-rt60, the gallery and
//   factory_decay_test measure alike), the twelve family bases rise from
//   "R1 PLATE 1" to "R1 Ultima 2", each at least 8 % above the one below,
//   left and right: 0.61, 0.86, 1.17, 1.75, 2.16, 2.50, 2.92, 3.92, 5.45,
//   10.24, 11.50 and 13.00 s on the left. The two given bases are rungs of
//   it ("R1 PLATE 1" the lowest, "R1 Large Hall 2" the tenth), so both
//   Ultimas lie above the given hall; "R1 Cavern 1" (7.8 s) is a colour of its
//   own and stands apart. Every variant stays within 20 % of its base (within
//   12 % in fact).
// - Second-tier combs (reflection combs 4 to 10) carry the tail. Their seven
//   delays rise roughly geometrically across a span that grows with the room
//   (plates 26-49 ms up to the Ultimas 71-262 ms), each nudged so that no two
//   of them, nor one and REF 1, stand near a simple ratio p/q (q <= 4, within
//   1 %): no two combs share resonances, so no preset rings at one pitch.
// - Each comb's feedback gives all seven the same decay time T of the family
//   at 0 Hz: g = 10^(-3 L / T) for a delay of L seconds (60 dB in T seconds),
//   rounded to four places and kept within 0.323..0.95. So every loop gain is
//   below 1 and every preset decays; the loop low-pass (refFreqResp) only
//   shortens the decay of the higher frequencies. REF 1 to REF 3 form the
//   early reflections with their own decay time Te, by the same formula. T
//   and Te per family: PLATE 2 0.75 and 0.3 s; Large Rooms 1.24/0.31 and
//   1.74/0.80 s ("R1 Large Room 1" reaches the floor of 0.323 in REF 2 and 3);
//   Small Halls 1.8/0.75 and 2.5/1.1 s; Medium Halls 2.6/0.8 and 3.69/1.96 s;
//   "R1 Large Hall 1" 5.5/1.0 s; Ultimas 10.75/5.81 and 13.34/3.60 s (in
//   "R1 Ultima 2" the shortest comb sits at the 0.95 ceiling).
// - Diffusers: short (5-15 ms) and the fourth one off in the plates, for a
//   dense, bright onset. Elsewhere they set how the echoes build up and how
//   long the first arrival, the same in both channels, rings on: in the
//   rooms, "R1 Small Hall 2" and "R1 Medium Hall 2" they stay short (6 to
//   27 ms) so that ringing is over before the tail and the two channels'
//   tails stay apart; the Ultimas mix short and long ones (up to 67 ms, and a
//   gain of 0.8 in "R1 Ultima 2") for the smeared but dense onset of a very
//   large space.
// - Listening checks (tools/rt60, in the gallery CSV): the echo density of
//   every preset builds up over its first 80 ms without thinning out and is
//   past a few distinct echoes per 10 ms at 100 ms, and the correlation of
//   the left and right tails stays below 0.3; the one exception is the given
//   "R1 Large Hall 2 anvil" (0.43), whose values are all fixed.
// - Where the numbers were found: T by bisection on the measured RT60, and
//   for Large Room 1 and 2, Small Hall 2, Medium Hall 2 and the Ultimas also
//   the diffusers and the ratio Te / T by a seeded random search that keeps
//   the whole family inside the checks with margins: nimbo-voicing-search
//   (tools/rt60), for example "nimbo-voicing-search 19 1.75 --listen 150
//   --longest-diffuser 0.015". PLATE 2, Small Hall 1, Medium Hall 1 and
//   Large Hall 1 keep their earlier values, which already fit the ladder.
// The variants change only the loop low-pass of the combs and the diffusers'
// damping, by the variant table below.
#include "bank/factory_bank.h"
#include <cstring>

namespace {

enum FamilyKind { kPlate, kLargeRoom, kLargeHall, kHall };

struct FamilyBase {
    const char* name;
    FamilyKind kind;
    float preDelay;
    float refDelay[10];
    float refFeedback[10];
    float decayDelay, decayFeedback, decayFreqResp;
    float diffuseDelay[4];
    float diffuseGain[4];
    float firstDamp;  // first diffuseDamp of the base ("x" of the variant table)
    float wetTrim, colorDirect, earlyDirect;
};

const FamilyBase kFamilies[12] = {
    {"R1 PLATE 1", kPlate, 0.036f,
     {0.01333f, 0.01688f, 0.01862f, 0.0288f, 0.033f, 0.035f, 0.03666f, 0.0398f, 0.042f, 0.046f},
     {0.6681f, 0.596f, 0.565f, 0.607f, 0.58179f, 0.577f, 0.579f, 0.561f, 0.556f, 0.505f},
     0.0f, 0.0f, 0.0f,
     {0.005f, 0.009f, 0.01464f, 0.00861f}, {0.625f, 0.625f, 0.625f, 0.0f}, 0.0f,
     0.025f, 0.0f, -1.0f},
    {"R1 PLATE 2", kPlate, 0.046f,
     {0.01333f, 0.01688f, 0.01862f, 0.02552f, 0.0286f, 0.03155f, 0.03474f, 0.04102f, 0.04547f, 0.04937f},
     {0.7357f, 0.678f, 0.6513f, 0.7905f, 0.7684f, 0.7478f, 0.7262f, 0.6854f, 0.6578f, 0.6346f},
     0.0f, 0.0f, 0.0f,
     {0.00531f, 0.00817f, 0.01293f, 0.00741f}, {0.625f, 0.625f, 0.625f, 0.0f}, 0.0f,
     0.025f, 0.0f, -0.5f},
    {"R1 Large Room 1", kLargeRoom, 0.04f,
     {0.03105f, 0.05122f, 0.07445f, 0.04381f, 0.04994f, 0.05765f, 0.07406f, 0.08559f, 0.09735f, 0.1185f},
     {0.5011f, 0.323f, 0.323f, 0.7837f, 0.7574f, 0.7256f, 0.6623f, 0.6212f, 0.5818f, 0.5172f},
     0.0f, 0.0f, 0.0f,
     {0.0077f, 0.011f, 0.0056f, 0.0104f}, {0.509f, 0.55f, 0.789f, 0.508f}, -0.05f,
     0.034f, 0.0f, -2.0f},
    {"R1 Large Room 2", kLargeRoom, 0.04f,
     {0.03012f, 0.07014f, 0.10696f, 0.04709f, 0.05759f, 0.06918f, 0.08133f, 0.09737f, 0.11292f, 0.13221f},
     {0.7713f, 0.5462f, 0.3977f, 0.8296f, 0.7958f, 0.7601f, 0.7243f, 0.6797f, 0.639f, 0.592f},
     0.0f, 0.0f, 0.0f,
     {0.0064f, 0.0103f, 0.007f, 0.0097f}, {0.62f, 0.555f, 0.593f, 0.763f}, 0.0f,
     0.026f, 0.0f, -1.0f},
    {"R1 Small Hall 1", kHall, 0.04f,
     {0.02923f, 0.05617f, 0.08624f, 0.05662f, 0.07215f, 0.07964f, 0.09207f, 0.11209f, 0.1289f, 0.15611f},
     {0.764f, 0.5961f, 0.4519f, 0.8047f, 0.7581f, 0.7367f, 0.7023f, 0.6504f, 0.6098f, 0.5493f},
     0.0f, 0.0f, 0.0f,
     {0.0191f, 0.0273f, 0.0127f, 0.0337f}, {0.625f, 0.625f, 0.625f, 0.625f}, 0.0f,
     0.055f, 0.0f, -5.0f},
    {"R1 Small Hall 2", kHall, 0.05f,
     {0.07623f, 0.10717f, 0.13924f, 0.066f, 0.07336f, 0.08975f, 0.10671f, 0.12099f, 0.14438f, 0.16799f},
     {0.6197f, 0.5103f, 0.4173f, 0.8334f, 0.8166f, 0.7805f, 0.7448f, 0.716f, 0.6712f, 0.6288f},
     0.0f, 0.0f, 0.0f,
     {0.0074f, 0.0069f, 0.0164f, 0.0142f}, {0.688f, 0.734f, 0.579f, 0.761f}, 0.0f,
     0.039f, 0.0f, -3.0f},
    {"R1 Medium Hall 1", kHall, 0.05f,
     {0.02923f, 0.05617f, 0.08624f, 0.06712f, 0.08178f, 0.09856f, 0.11556f, 0.13824f, 0.1607f, 0.18698f},
     {0.7769f, 0.6157f, 0.4749f, 0.8367f, 0.8047f, 0.7696f, 0.7356f, 0.6926f, 0.6525f, 0.6085f},
     0.0f, 0.0f, 0.0f,
     {0.0277f, 0.0353f, 0.0179f, 0.0421f}, {0.625f, 0.625f, 0.625f, 0.625f}, 0.0f,
     0.045f, 0.0f, -5.0f},
    {"R1 Medium Hall 2", kHall, 0.06f,
     {0.04475f, 0.07317f, 0.12024f, 0.07265f, 0.09182f, 0.10223f, 0.12514f, 0.13936f, 0.17709f, 0.19787f},
     {0.8539f, 0.7724f, 0.6542f, 0.8729f, 0.8422f, 0.826f, 0.7913f, 0.7705f, 0.718f, 0.6907f},
     0.0f, 0.0f, 0.0f,
     {0.0141f, 0.0061f, 0.027f, 0.025f}, {0.702f, 0.583f, 0.537f, 0.546f}, 0.0f,
     0.033f, 0.0f, -2.0f},
    {"R1 Large Hall 1", kLargeHall, 0.06f,
     {0.02923f, 0.05617f, 0.08624f, 0.08148f, 0.0954f, 0.11241f, 0.1333f, 0.16079f, 0.19404f, 0.22784f},
     {0.8172f, 0.6784f, 0.5512f, 0.9027f, 0.8871f, 0.8683f, 0.8458f, 0.8171f, 0.7837f, 0.7511f},
     0.0f, 0.0f, 0.0f,
     {0.0413f, 0.0319f, 0.0233f, 0.0461f}, {0.625f, 0.625f, 0.625f, 0.625f}, 0.0f,
     0.035f, 0.0f, -4.0f},
    {"R1 Large Hall 2", kLargeHall, 0.07f,
     {0.04968f, 0.08063f, 0.10977f, 0.1023f, 0.13017f, 0.14321f, 0.18324f, 0.21749f, 0.23899f, 0.26522f},
     {0.617f, 0.523f, 0.48f, 0.942f, 0.928f, 0.916f, 0.877f, 0.866f, 0.85656f, 0.84f},
     0.0f, 0.0f, 0.0f,
     {0.04896f, 0.03472f, 0.02562f, 0.04968f}, {0.625f, 0.625f, 0.625f, 0.625f}, 0.0f,
     0.02f, 0.0f, -1.0f},
    {"R1 Ultima 1", kHall, 0.05f,
     {0.08223f, 0.15617f, 0.21524f, 0.1114f, 0.12596f, 0.15121f, 0.17584f, 0.19889f, 0.21585f, 0.25645f},
     {0.9068f, 0.8305f, 0.7741f, 0.931f, 0.9223f, 0.9074f, 0.8932f, 0.8801f, 0.8705f, 0.8481f},
     0.451f, 0.0f, 0.6f,
     {0.0093f, 0.0354f, 0.0197f, 0.063f}, {0.663f, 0.666f, 0.706f, 0.64f}, 0.0f,
     0.026f, 0.0f, -5.0f},
    {"R1 Ultima 2", kHall, 0.06f,
     {0.08223f, 0.15617f, 0.21524f, 0.0709f, 0.13393f, 0.14858f, 0.18062f, 0.20897f, 0.22833f, 0.25721f},
     {0.8541f, 0.7412f, 0.6618f, 0.95f, 0.933f, 0.926f, 0.9107f, 0.8974f, 0.8885f, 0.8753f},
     0.451f, 0.0f, 0.6f,
     {0.06684f, 0.0112f, 0.0477f, 0.056f}, {0.8f, 0.772f, 0.796f, 0.611f}, 0.0f,
     0.02f, 0.0f, -5.0f},
};

// "R1 Cavern 1": a single preset, dark (every loop low-pass at 0.6) and the
// only one whose decay comb feeds back.
const FactoryPresetEntry kCavern = {
    "R1 Cavern 1", 0,
    {0.05f, 1.0f, 0.0f,
     {0.02923f, 0.05617f, 0.08624f, 0.06299f, 0.09047f, 0.10258f, 0.14312f, 0.17419f, 0.19644f, 0.2242f},
     {0.5f, 0.49f, 0.48f, 0.94f, 0.909f, 0.891f, 0.848f, 0.835f, 0.81256f, 0.816f},
     {0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f},
     0.417f, 0.5f, 0.7f,
     {0.04884f, 0.03472f, 0.02562f, 0.05073f},
     {0.7f, 0.6f, 0.625f, 0.625f},
     {0.0f, 0.0f, 0.5f, 1.0f},
     0.5f, 0.5f, 0.041f, -1.0f, -6.0f,
     {}}};

// The variants: loop low-pass of combs 1 to 3 and of combs 4 to 10, and the
// diffusers' damping (plates: all four values; other families: the last three,
// the first staying the base's), with the exceptions of the Large Room and
// Large Hall families applied in MakeVariant.
struct Variant {
    const char* suffix;
    float freqRespFirst, freqRespSecond;
    float plateDamp[4];
    float hallDamp[3];
};

const Variant kVariants[6] = {
    {"", 0.0f, 0.3f, {0.0f, 0.5f, 1.0f, 0.0f}, {0.0f, 0.5f, 1.0f}},
    {" lake", 0.0f, 0.3f, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    {" mat", 0.0f, 0.3f, {0.5f, 1.0f, 2.0f, 0.0f}, {0.5f, 1.0f, 2.5f}},
    {" crystal", 0.0f, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    {" lead", 0.3f, 0.6f, {0.0f, 0.5f, 1.0f, 0.0f}, {0.0f, 0.5f, 2.0f}},
    {" anvil", 0.6f, 0.8f, {0.5f, 1.0f, 2.0f, 0.0f}, {0.5f, 1.0f, 2.5f}},
};
enum { kBase, kLake, kMat, kCrystal, kLead, kAnvil };

void MakeVariant(const FamilyBase& family, int familyIndex, int variant, FactoryPresetEntry* entry) {
    const Variant& v = kVariants[variant];
    std::memset(entry, 0, sizeof *entry);
    std::strcpy(entry->name, family.name);
    std::strcat(entry->name, v.suffix);
    ChannelParams& p = entry->params;
    p.preDelay = family.preDelay;
    p.colorDelay = 1.0f;
    p.colorCoef = 0.0f;
    for (int k = 0; k < 10; ++k) {
        p.refDelay[k] = family.refDelay[k];
        p.refFeedback[k] = family.refFeedback[k];
        p.refFreqResp[k] = k < 3 ? v.freqRespFirst : v.freqRespSecond;
    }
    p.decayDelay = family.decayDelay;
    p.decayFeedback = family.decayFeedback;
    p.decayFreqResp = family.decayFreqResp;
    for (int k = 0; k < 4; ++k) {
        p.diffuseDelay[k] = family.diffuseDelay[k];
        p.diffuseGain[k] = family.diffuseGain[k];
    }
    if (family.kind == kPlate) {
        for (int k = 0; k < 4; ++k) p.diffuseDamp[k] = v.plateDamp[k];
    } else {
        p.diffuseDamp[0] = family.firstDamp;
        for (int k = 0; k < 3; ++k) p.diffuseDamp[k + 1] = v.hallDamp[k];
        if (family.kind == kLargeRoom && variant == kLake) p.diffuseDamp[3] = 0.3f;
        if ((family.kind == kLargeRoom || family.kind == kLargeHall) && variant == kCrystal) p.diffuseDamp[3] = 0.1f;
        if (familyIndex == 2) {  // "R1 Large Room 1"
            if (variant == kLake || variant == kLead || variant == kAnvil) p.diffuseDamp[0] = -0.1f;
            if (variant == kMat) p.diffuseDamp[0] = -0.2f;
        }
    }
    p.dryLevel = 0.5f;
    p.wetLevel = 0.5f;
    p.wetTrim = family.wetTrim;
    p.colorDirect = family.colorDirect;
    p.earlyDirect = family.earlyDirect;
}

struct FactoryTable {
    FactoryPresetEntry entries[kFactoryPresetCount];
};

FactoryTable BuildTable() {
    FactoryTable table;
    for (int family = 0; family < 12; ++family)
        for (int variant = 0; variant < 6; ++variant)
            MakeVariant(kFamilies[family], family, variant, &table.entries[family * 6 + variant]);
    table.entries[kFactoryPresetCount - 1] = kCavern;
    return table;
}

const FactoryTable& Table() {
    static const FactoryTable table = BuildTable();  // built once, thread-safe
    return table;
}

}  // namespace

const FactoryPresetEntry* FactoryEntry(int presetNumber) {
    if (presetNumber < 1 || presetNumber > kFactoryPresetCount) return nullptr;
    return &Table().entries[presetNumber - 1];
}

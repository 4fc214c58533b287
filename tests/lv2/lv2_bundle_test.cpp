// The bundle as a host reads it from LV2_PATH: the plug-in, its ports with
// their ranges, units, groups and steps, and its 73 presets and their labels.
#include <gtest/gtest.h>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>
#include "bank/factory_bank.h"
#include "lv2/uris.h"
#include "tests/lv2/lv2_host.h"

namespace {

// One lilv world serves the whole suite: it is loaded before the first test and freed after the
// last, so a resource that one test loads into it stays there for the next. The plug-in pointer in
// it belongs to the world. What the queries return as new nodes or collections belongs to the
// test, which frees it before the world goes.
class BundleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(OpenLv2World(&world), 1) << "LV2_PATH=" << getenv("LV2_PATH"); }
    static void TearDownTestSuite() { CloseLv2World(&world); }

    // Makes a new node at each call; the caller frees it with lilv_node_free.
    LilvNode* Uri(const char* uri) { return lilv_new_uri(world.world, uri); }
    // A class of the port (predicate none) or a value of the predicate.
    int PortHas(const LilvPort* port, const char* predicate, const char* object) {
        // With a predicate, the object need only be among the values, so a port may hold several
        // of them, as the Preset port is both integer and enumeration. lilv may return null for a
        // predicate the port does not have, hence the test before the lookup. The result is 0 or
        // 1, which lets the port test compare it directly with a flag.
        LilvNode* o = Uri(object);
        int has = 0;
        if (!predicate) {
            has = lilv_port_is_a(world.plugin, port, o);
        } else {
            LilvNode* p = Uri(predicate);
            LilvNodes* values = lilv_port_get_value(world.plugin, port, p);
            has = values && lilv_nodes_contains(values, o);
            lilv_nodes_free(values);
            lilv_node_free(p);
        }
        lilv_node_free(o);
        return has;
    }

    static Lv2World world;
};

Lv2World BundleTest::world;

// Called by lilv once for each port value of a state; user is the map to fill. Only the size is
// tested, not the type: a value that is not four bytes wide is left out, and the count of values
// then comes up short in the test.
void CollectPortValue(const char* symbol, void* user, const void* value, uint32_t size, uint32_t) {
    if (size == sizeof(float)) (*static_cast<std::map<std::string, float>*>(user))[symbol] = *static_cast<const float*>(value);
}

// The name is read no further than its array, so one that fills the array without a terminating
// zero is still taken whole.
std::string FactoryName(int number) {
    const FactoryPresetEntry* entry = FactoryEntry(number);
    return std::string(entry->name, strnlen(entry->name, sizeof entry->name));
}

TEST_F(BundleTest, PluginIsNamedAndSavesState) {
    LilvNode* name = lilv_plugin_get_name(world.plugin);
    EXPECT_STREQ(lilv_node_as_string(name), "Nimbo-V1");
    lilv_node_free(name);
    LilvNode* author = lilv_plugin_get_author_name(world.plugin);
    ASSERT_NE(author, nullptr);
    EXPECT_STREQ(lilv_node_as_string(author), "Quarn Audio");
    lilv_node_free(author);
    LilvNode* state = Uri(LV2_STATE__interface);
    EXPECT_TRUE(lilv_plugin_has_extension_data(world.plugin, state));
    lilv_node_free(state);
    LilvNodes* required = lilv_plugin_get_required_features(world.plugin);
    EXPECT_EQ(lilv_nodes_size(required), 0u);  // lv2apply offers none
    lilv_nodes_free(required);
}

// Ends in the hash sign, so that a term can be appended: "unit" makes the predicate, "ms", "db" or
// "coef" the unit it points to.
const char* const kUnits = "http://lv2plug.in/ns/extensions/units#";
const char* const kGroup = "http://lv2plug.in/ns/ext/port-groups#group";
const char* const kRangeSteps = "http://lv2plug.in/ns/ext/port-props#rangeSteps";

// Every port as the code's table has it: symbol, direction, range, default
// (what the first factory preset shows), unit, group, steps; and a few read
// against the panels' own figures, so that the table takes the right ones.
TEST_F(BundleTest, PortsInOrderWithRangesUnitsGroupsAndSteps) {
    // This has to stop the test, not just report: lilv writes one float for each port of the
    // bundle into the three arrays below, which have room for kPortCount.
    ASSERT_EQ(lilv_plugin_get_num_ports(world.plugin), static_cast<uint32_t>(kPortCount));
    float minimum[kPortCount], maximum[kPortCount], defaults[kPortCount];
    // Ports that state no range, such as the audio ports, come back as not a number; the loop
    // leaves them before these arrays are compared.
    lilv_plugin_get_port_ranges_float(world.plugin, minimum, maximum, defaults);
    LilvNode* groupPredicate = Uri(kGroup);
    LilvNode* stepsPredicate = Uri(kRangeSteps);
    for (uint32_t index = 0; index < kPortCount; ++index) {
        const PortInfo& info = kPorts[index];
        const LilvPort* port = lilv_plugin_get_port_by_index(world.plugin, index);
        ASSERT_NE(port, nullptr) << index;
        // The code looks ports up as kPorts[port], so each entry must stand at the place its own
        // index names.
        EXPECT_EQ(info.index, index);
        EXPECT_STREQ(lilv_node_as_string(lilv_port_get_symbol(world.plugin, port)), info.symbol);
        const int audio = info.kind == kKindAudioIn || info.kind == kKindAudioOut;
        EXPECT_TRUE(PortHas(port, nullptr, audio ? LV2_CORE__AudioPort : LV2_CORE__ControlPort)) << info.symbol;
        // Only the audio outputs are outputs; audio inputs and all controls must be declared as
        // input ports.
        EXPECT_TRUE(PortHas(port, nullptr, info.kind == kKindAudioOut ? LV2_CORE__OutputPort : LV2_CORE__InputPort))
            << info.symbol;
        if (audio) continue;
        const ControlRange range = ControlPortRange(index);
        // Compared exactly, so the decimals written in the bundle must read back as the very
        // floats the table gives.
        EXPECT_EQ(minimum[index], range.minimum) << info.symbol;
        EXPECT_EQ(maximum[index], range.maximum) << info.symbol;
        EXPECT_EQ(defaults[index], ControlPortDefault(index)) << info.symbol;
        LilvNodes* groups = lilv_port_get_value(world.plugin, port, groupPredicate);
        // A control without a side, such as the link, must be in no group at all; a channel
        // control must be in exactly one, that of its side.
        if (info.side == kNoSide) {
            EXPECT_EQ(lilv_nodes_size(groups), 0u) << info.symbol;
        } else {
            ASSERT_EQ(lilv_nodes_size(groups), 1u) << info.symbol;
            EXPECT_STREQ(lilv_node_as_uri(lilv_nodes_get_first(groups)),
                         info.side == kLeftSide ? NIMBO_LV2_LEFT_GROUP : NIMBO_LV2_RIGHT_GROUP);
        }
        lilv_nodes_free(groups);
        const int toggle = info.kind == kKindEnabled || info.kind == kKindLink || info.kind == kKindPolarity;
        // Equality checks both directions: a toggle must carry the property, and any other control
        // must not.
        EXPECT_EQ(PortHas(port, LV2_CORE__portProperty, LV2_CORE__toggled), toggle) << info.symbol;
        LilvNodes* steps = lilv_port_get_value(world.plugin, port, stepsPredicate);
        // The number of steps counts positions, not intervals, hence the 1 added. Pre-delay runs
        // from 0 to 1000 in steps of 2: 500 intervals, 501 positions. A coefficient from -0.99 to
        // 0.99 in steps of 0.005 has 396 intervals and 397 positions; the quotient of floats may
        // fall just beside the whole number, so it is rounded, not cut. Toggles and the Preset
        // control have a step in the table but must not declare a number of steps, nor may a
        // continuous control, whose step is 0.
        if (range.step > 0 && !toggle && info.kind != kKindPreset) {
            ASSERT_EQ(lilv_nodes_size(steps), 1u) << info.symbol;
            EXPECT_EQ(lilv_node_as_int(lilv_nodes_get_first(steps)),
                      std::lround((range.maximum - range.minimum) / range.step) + 1) << info.symbol;
        } else {
            EXPECT_EQ(lilv_nodes_size(steps), 0u) << info.symbol;
        }
        lilv_nodes_free(steps);
    }
    lilv_node_free(stepsPredicate);
    lilv_node_free(groupPredicate);

    const struct {
        const char* symbol;
        float minimum, maximum, step;
        const char* unit;  // in the units vocabulary, or none
    } panels[] = {
        {"preset", 1, 73, 1, nullptr},
        {"pre_delay", 0, 1000, 2, "ms"},          // PGi: 0 to 1 s, step 0.002
        {"pre_delay_r", 0, 1000, 2, "ms"},
        {"ref1_delay", 0, 1000, 1, "ms"},         // ACI delay knobs: 0 to 1 s, step 0.001
        {"decay_delay_r", 0, 1000, 1, "ms"},
        {"ref3_feedback_r", -0.99f, 0.99f, 0.005f, "coef"},  // ACI coefficient knobs
        {"decay_freq_resp", -0.99f, 0.99f, 0.005f, "coef"},
        {"color_delay", 1, 1000, 0, nullptr},     // CPi pads: modes 1 to 6 together
        {"color_feedback_r", -0.98f, 0.98f, 0, "coef"},
        {"dry", -90, 6, 0, "db"},                 // PGi level knobs: up to +6 dB
        {"wet_r", -90, 6, 0, "db"},
        {"dry_polarity_r", 0, 1, 1, nullptr},
        {"link", 0, 1, 1, nullptr},
    };
    for (const auto& c : panels) {
        const uint32_t index = PortOfSymbol(c.symbol);
        // An unknown symbol comes back as kPortCount, which would index past the arrays below, so
        // the test stops here.
        ASSERT_LT(index, static_cast<uint32_t>(kPortCount)) << c.symbol;
        EXPECT_FLOAT_EQ(minimum[index], c.minimum) << c.symbol;
        EXPECT_FLOAT_EQ(maximum[index], c.maximum) << c.symbol;
        EXPECT_FLOAT_EQ(ControlPortRange(index).step, c.step) << c.symbol;
        // A null unit means that nothing is checked, not that the port must have none.
        if (c.unit) {
            EXPECT_TRUE(PortHas(lilv_plugin_get_port_by_index(world.plugin, index), (std::string(kUnits) + "unit").c_str(),
                                (std::string(kUnits) + c.unit).c_str()))
                << c.symbol;
        }
    }
    EXPECT_EQ(defaults[kPortPreDelay], 36.0f);
    EXPECT_EQ(defaults[kPortLink], 0.0f);
    EXPECT_EQ(defaults[kPortEnabled], 1.0f);
    const LilvPort* preset = lilv_plugin_get_port_by_index(world.plugin, kPortPreset);
    EXPECT_TRUE(PortHas(preset, LV2_CORE__portProperty, LV2_CORE__integer));
    EXPECT_TRUE(PortHas(preset, LV2_CORE__portProperty, LV2_CORE__enumeration));
    const LilvPort* enabled = lilv_plugin_get_port_by_index(world.plugin, kPortEnabled);
    EXPECT_TRUE(PortHas(enabled, LV2_CORE__designation, LV2_CORE__enabled));

    // The groups a host shows: left and right, with their labels.
    for (const char* uri : {NIMBO_LV2_LEFT_GROUP, NIMBO_LV2_RIGHT_GROUP}) {
        LilvNode* group = Uri(uri);
        LilvNode* label = Uri("http://www.w3.org/2000/01/rdf-schema#label");
        LilvNodes* labels = lilv_world_find_nodes(world.world, group, label, nullptr);
        ASSERT_EQ(lilv_nodes_size(labels), 1u) << uri;
        EXPECT_STREQ(lilv_node_as_string(lilv_nodes_get_first(labels)), std::strcmp(uri, NIMBO_LV2_LEFT_GROUP) == 0 ? "Left" : "Right");
        lilv_nodes_free(labels);
        lilv_node_free(label);
        lilv_node_free(group);
    }
}

// Natural order as Ardour 7.3 compares labels: a run of digits is compared as
// a number, other characters one by one, and a label whose last run of digits
// ends it compares equal to a longer one with the same number ("R1 Large
// Hall 2" and "R1 Large Hall 2 lake" are one key).
bool NaturallyLess(const std::string& left, const std::string& right) {
    // At the first pair of digits both starts are remembered and the loop moves on. The next pair
    // of characters then compares the whole numbers read from those starts: for "07 A" and "12 A"
    // that is 7 against 12, and the answer is yes. If the numbers are equal, the starts are
    // forgotten and the comparison goes on character by character from where it stands.
    const char* a = left.c_str();
    const char* b = right.c_str();
    const char* digitsA = nullptr;
    const char* digitsB = nullptr;
    for (; *a && *b; ++a, ++b) {
        if (std::isdigit(static_cast<unsigned char>(*a)) && std::isdigit(static_cast<unsigned char>(*b)) && !digitsA) {
            digitsA = a;
            digitsB = b;
            continue;
        }
        if (digitsA) {
            const long numberA = std::atol(digitsA), numberB = std::atol(digitsB);
            if (numberA != numberB) return numberA < numberB;
            digitsA = digitsB = nullptr;
        }
        if (*a != *b) return *a < *b;
    }
    // A string ended right after the first digit of a pending number, so the numbers alone decide
    // and whatever follows in the longer string is not looked at. "Hall 2" and "Hall 2 lake"
    // compare 2 with 2, and neither is less. "Hall 9" and "Hall 10" compare 9 with 10.
    if (digitsA) return std::atol(digitsA) < std::atol(digitsB);
    // With no number pending, a string that is the beginning of the other is the lesser.
    return !*a && *b;
}

// Labels that both orders keep apart and in factory order.
void ExpectSortedBothWays(const std::vector<std::string>& labels, const char* what) {
    // Every pair is compared, not only neighbours, because being equal in natural order does not
    // carry over: "Hall 2" equals both "Hall 2 a" and "Hall 2 b", yet those two differ from each
    // other.
    for (size_t i = 0; i < labels.size(); ++i) {
        for (size_t j = i + 1; j < labels.size(); ++j) {
            EXPECT_TRUE(NaturallyLess(labels[i], labels[j]) && !NaturallyLess(labels[j], labels[i]))
                << what << ": \"" << labels[i] << "\" and \"" << labels[j] << "\" in natural order";
            // Plain byte order, which the two-digit numbers at the front satisfy: "07" comes
            // before "10", where a bare "7" would come after it.
            EXPECT_LT(labels[i], labels[j]) << what;
        }
    }
}

TEST_F(BundleTest, PresetLabelsStayApartAndInOrderUnderBothSortings) {
    const LilvPort* port = lilv_plugin_get_port_by_index(world.plugin, kPortPreset);
    LilvScalePoints* points = lilv_port_get_scale_points(world.plugin, port);
    // Keyed by the value the host would set, so two points with the same value fall into one entry
    // and the size check below fails.
    std::map<int, std::string> byValue;
    LILV_FOREACH(scale_points, i, points) {
        const LilvScalePoint* point = lilv_scale_points_get(points, i);
        // The label is copied into the map, since the node's text goes when the points are freed.
        byValue[lilv_node_as_int(lilv_scale_point_get_value(point))] = lilv_node_as_string(lilv_scale_point_get_label(point));
    }
    lilv_scale_points_free(points);
    ASSERT_EQ(byValue.size(), static_cast<size_t>(kFactoryPresetCount));
    std::vector<std::string> scaleLabels, presetLabels, plainNames;
    for (int number = 1; number <= kFactoryPresetCount; ++number) {
        scaleLabels.push_back(byValue[number]);
        plainNames.push_back(FactoryName(number));
    }
    EXPECT_EQ(byValue[7], "07 R1 PLATE 2");
    EXPECT_EQ(byValue[55], "55 R1 Large Hall 2");
    EXPECT_EQ(byValue[40], "40 R1 Medium Hall 1 crystal");  // the table's name in full, beyond the record's 23
    ExpectSortedBothWays(scaleLabels, "scale points");

    LilvNode* presetClass = Uri("http://lv2plug.in/ns/ext/presets#Preset");
    LilvNode* label = Uri("http://www.w3.org/2000/01/rdf-schema#label");
    LilvNodes* presets = lilv_plugin_get_related(world.plugin, presetClass);
    std::map<std::string, std::string> byUri;
    LILV_FOREACH(nodes, i, presets) {
        const LilvNode* preset = lilv_nodes_get(presets, i);
        // The world may know a preset only by its URI until its own file is loaded; without this
        // the label query below could find nothing.
        lilv_world_load_resource(world.world, preset);
        LilvNodes* labels = lilv_world_find_nodes(world.world, preset, label, nullptr);
        // A preset with no label, or with several, is left out, which makes the comparison with
        // the scale points fail.
        if (lilv_nodes_size(labels) == 1) byUri[lilv_node_as_uri(preset)] = lilv_node_as_string(lilv_nodes_get_first(labels));
        lilv_nodes_free(labels);
    }
    lilv_nodes_free(presets);
    lilv_node_free(label);
    lilv_node_free(presetClass);
    for (const auto& entry : byUri) presetLabels.push_back(entry.second);  // URIs carry two digits: factory order
    EXPECT_EQ(presetLabels, scaleLabels);
    ExpectSortedBothWays(presetLabels, "presets");

    // The comparison is the one that merged the bare names.
    size_t distinct = 0;
    // A name counts as merged when it and some earlier name are neither less than the other. At
    // least one must merge, which shows that the comparison can tell the bare names' clash from
    // the numbered labels' order.
    for (size_t i = 0; i < plainNames.size(); ++i) {
        int merged = 0;
        for (size_t j = 0; j < i; ++j)
            merged |= !NaturallyLess(plainNames[i], plainNames[j]) && !NaturallyLess(plainNames[j], plainNames[i]);
        distinct += !merged;
    }
    EXPECT_LT(distinct, plainNames.size());
}

// Every preset sets every control but the host's bypass, to what its factory
// record shows, so that a host's preset menu plays the factory record.
TEST_F(BundleTest, PresetsSetEveryControl) {
    LilvNode* presetClass = Uri("http://lv2plug.in/ns/ext/presets#Preset");
    LilvNodes* presets = lilv_plugin_get_related(world.plugin, presetClass);
    EXPECT_EQ(lilv_nodes_size(presets), static_cast<unsigned>(kFactoryPresetCount));
    UridMap map;
    UridMapInit(&map);
    int seen = 0;
    LILV_FOREACH(nodes, i, presets) {
        const LilvNode* preset = lilv_nodes_get(presets, i);
        std::string uri = lilv_node_as_uri(preset);
        // The prefix is checked first because the rest of the URI is then read as the preset's
        // number: "07" gives 7.
        const std::string prefix = NIMBO_LV2_PRESET_URI_PREFIX;
        ASSERT_EQ(uri.compare(0, prefix.size(), prefix), 0) << uri;
        int number = std::stoi(uri.substr(prefix.size()));
        lilv_world_load_resource(world.world, preset);
        LilvState* state = lilv_state_new_from_world(world.world, &map.map, preset);
        ASSERT_NE(state, nullptr) << uri;
        // A preset holds control values and nothing else. ApplyBundlePreset passes on only port
        // values, so a property stored here would never reach the plug-in that way.
        EXPECT_EQ(lilv_state_get_num_properties(state), 0u);
        std::map<std::string, float> values;
        lilv_state_emit_port_values(state, CollectPortValue, &values);
        EXPECT_EQ(values.size(), static_cast<size_t>(kControlPortCount - 1)) << uri;
        EXPECT_EQ(values.count("enabled"), 0u) << uri;
        PresetRecord record = FactoryRecord(number);
        for (uint32_t port = kFirstControlPort; port < kPortCount; ++port) {
            if (port == kPortEnabled) continue;
            // Asked with count before the lookup, since the map's brackets would quietly insert a
            // 0 for a missing symbol, and 0 may be the value expected.
            ASSERT_EQ(values.count(kPorts[port].symbol), 1u) << uri << " " << kPorts[port].symbol;
            EXPECT_EQ(values[kPorts[port].symbol], PresetPortValue(port, number, &record)) << uri << " " << kPorts[port].symbol;
        }
        lilv_state_free(state);
        ++seen;
    }
    EXPECT_EQ(seen, kFactoryPresetCount);
    lilv_nodes_free(presets);
    lilv_node_free(presetClass);
}

}  // namespace

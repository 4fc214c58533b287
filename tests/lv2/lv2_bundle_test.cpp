// The bundle as a host reads it from LV2_PATH: the plug-in, its ports with
// their ranges, units and properties, and its 73 presets.
#include <gtest/gtest.h>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include "bank/factory_bank.h"
#include "lv2/uris.h"
#include "tests/lv2/lv2_host.h"

namespace {

class BundleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(OpenLv2World(&world), 1) << "LV2_PATH=" << getenv("LV2_PATH"); }
    static void TearDownTestSuite() { CloseLv2World(&world); }

    LilvNode* Uri(const char* uri) { return lilv_new_uri(world.world, uri); }
    // A class of the port (predicate none) or a value of the predicate.
    int PortHas(const LilvPort* port, const char* predicate, const char* object) {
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

void CollectPortValue(const char* symbol, void* user, const void* value, uint32_t size, uint32_t) {
    if (size == sizeof(float)) (*static_cast<std::map<std::string, float>*>(user))[symbol] = *static_cast<const float*>(value);
}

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

TEST_F(BundleTest, PortsInOrderWithRangesUnitsAndProperties) {
    ASSERT_EQ(lilv_plugin_get_num_ports(world.plugin), static_cast<uint32_t>(kPortCount));
    PresetRecord first = FactoryRecord(1);
    const struct {
        uint32_t port;
        const char* symbol;
        const char* kind;     // lv2:AudioPort or lv2:ControlPort
        const char* direction;
        float minimum, maximum, defaultValue;
        const char* unit;     // or none
        const char* property; // or none
    } cases[] = {
        {kPortInputLeft, "in_l", LV2_CORE__AudioPort, LV2_CORE__InputPort, 0, 0, 0, nullptr, nullptr},
        {kPortInputRight, "in_r", LV2_CORE__AudioPort, LV2_CORE__InputPort, 0, 0, 0, nullptr, nullptr},
        {kPortOutputLeft, "out_l", LV2_CORE__AudioPort, LV2_CORE__OutputPort, 0, 0, 0, nullptr, nullptr},
        {kPortOutputRight, "out_r", LV2_CORE__AudioPort, LV2_CORE__OutputPort, 0, 0, 0, nullptr, nullptr},
        {kPortPreset, "preset", LV2_CORE__ControlPort, LV2_CORE__InputPort, 1, 73, 1, nullptr, LV2_CORE__enumeration},
        {kPortDry, "dry", LV2_CORE__ControlPort, LV2_CORE__InputPort, -90, 6, PortValueOfRecord(kPortDry, &first),
         "http://lv2plug.in/ns/extensions/units#db", nullptr},
        {kPortWet, "wet", LV2_CORE__ControlPort, LV2_CORE__InputPort, -90, 6, PortValueOfRecord(kPortWet, &first),
         "http://lv2plug.in/ns/extensions/units#db", nullptr},
        {kPortPreDelay, "pre_delay", LV2_CORE__ControlPort, LV2_CORE__InputPort, 0, 1000, 36.0f,
         "http://lv2plug.in/ns/extensions/units#ms", nullptr},
        {kPortEnabled, "enabled", LV2_CORE__ControlPort, LV2_CORE__InputPort, 0, 1, 1, nullptr, LV2_CORE__toggled},
    };
    float minimum[kPortCount], maximum[kPortCount], defaults[kPortCount];
    lilv_plugin_get_port_ranges_float(world.plugin, minimum, maximum, defaults);
    for (const auto& c : cases) {
        const LilvPort* port = lilv_plugin_get_port_by_index(world.plugin, c.port);
        ASSERT_NE(port, nullptr) << c.port;
        EXPECT_STREQ(lilv_node_as_string(lilv_port_get_symbol(world.plugin, port)), c.symbol);
        EXPECT_TRUE(PortHas(port, nullptr, c.kind)) << c.symbol;
        EXPECT_TRUE(PortHas(port, nullptr, c.direction)) << c.symbol;
        if (std::strcmp(c.kind, LV2_CORE__ControlPort) != 0) continue;
        EXPECT_EQ(minimum[c.port], c.minimum) << c.symbol;
        EXPECT_EQ(maximum[c.port], c.maximum) << c.symbol;
        EXPECT_EQ(defaults[c.port], c.defaultValue) << c.symbol;
        if (c.unit) {
            EXPECT_TRUE(PortHas(port, "http://lv2plug.in/ns/extensions/units#unit", c.unit)) << c.symbol;
        }
        if (c.property) {
            EXPECT_TRUE(PortHas(port, LV2_CORE__portProperty, c.property)) << c.symbol;
        }
    }
    const LilvPort* preset = lilv_plugin_get_port_by_index(world.plugin, kPortPreset);
    EXPECT_TRUE(PortHas(preset, LV2_CORE__portProperty, LV2_CORE__integer));
    const LilvPort* enabled = lilv_plugin_get_port_by_index(world.plugin, kPortEnabled);
    EXPECT_TRUE(PortHas(enabled, LV2_CORE__designation, LV2_CORE__enabled));
}

TEST_F(BundleTest, PresetPortListsTheFactoryNames) {
    const LilvPort* port = lilv_plugin_get_port_by_index(world.plugin, kPortPreset);
    LilvScalePoints* points = lilv_port_get_scale_points(world.plugin, port);
    std::map<int, std::string> byValue;
    LILV_FOREACH(scale_points, i, points) {
        const LilvScalePoint* point = lilv_scale_points_get(points, i);
        byValue[lilv_node_as_int(lilv_scale_point_get_value(point))] = lilv_node_as_string(lilv_scale_point_get_label(point));
    }
    lilv_scale_points_free(points);
    ASSERT_EQ(byValue.size(), static_cast<size_t>(kFactoryPresetCount));
    for (int number = 1; number <= kFactoryPresetCount; ++number) EXPECT_EQ(byValue[number], FactoryName(number));
    EXPECT_EQ(byValue[1], "R1 PLATE 1");
    EXPECT_EQ(byValue[40], "R1 Medium Hall 1 crystal");  // the record's own name is cut to 23 characters
}

// Every preset sets the four controls to what its factory record shows, so a
// host's preset menu and the Preset port agree.
TEST_F(BundleTest, PresetsCarryTheFactoryNamesAndValues) {
    LilvNode* presetClass = Uri("http://lv2plug.in/ns/ext/presets#Preset");
    LilvNodes* presets = lilv_plugin_get_related(world.plugin, presetClass);
    EXPECT_EQ(lilv_nodes_size(presets), static_cast<unsigned>(kFactoryPresetCount));
    LilvNode* label = Uri("http://www.w3.org/2000/01/rdf-schema#label");
    UridMap map;
    UridMapInit(&map);
    int seen = 0;
    LILV_FOREACH(nodes, i, presets) {
        const LilvNode* preset = lilv_nodes_get(presets, i);
        std::string uri = lilv_node_as_uri(preset);
        const std::string prefix = NIMBO_LV2_PRESET_URI_PREFIX;
        ASSERT_EQ(uri.compare(0, prefix.size(), prefix), 0) << uri;
        int number = std::stoi(uri.substr(prefix.size()));
        lilv_world_load_resource(world.world, preset);
        LilvNodes* labels = lilv_world_find_nodes(world.world, preset, label, nullptr);
        ASSERT_EQ(lilv_nodes_size(labels), 1u) << uri;
        EXPECT_EQ(lilv_node_as_string(lilv_nodes_get_first(labels)), FactoryName(number));
        lilv_nodes_free(labels);

        LilvState* state = lilv_state_new_from_world(world.world, &map.map, preset);
        ASSERT_NE(state, nullptr) << uri;
        EXPECT_EQ(lilv_state_get_num_properties(state), 0u);
        EXPECT_EQ(lilv_state_get_label(state), FactoryName(number));
        std::map<std::string, float> values;
        lilv_state_emit_port_values(state, CollectPortValue, &values);
        EXPECT_EQ(values.size(), 4u) << uri;
        PresetRecord record = FactoryRecord(number);
        for (uint32_t port : {kPortPreset, kPortDry, kPortWet, kPortPreDelay}) {
            float expected = port == kPortPreset ? static_cast<float>(number) : PortValueOfRecord(port, &record);
            ASSERT_EQ(values.count(kPorts[port].symbol), 1u) << uri << " " << kPorts[port].symbol;
            EXPECT_EQ(values[kPorts[port].symbol], expected) << uri << " " << kPorts[port].symbol;
        }
        lilv_state_free(state);
        ++seen;
    }
    EXPECT_EQ(seen, kFactoryPresetCount);
    lilv_node_free(label);
    lilv_nodes_free(presets);
    lilv_node_free(presetClass);
}

}  // namespace

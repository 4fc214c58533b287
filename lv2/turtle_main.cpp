// Writes the bundle's Turtle files at build time from the tables the plug-in
// itself uses: the port table with its ranges, steps, units and groups
// (lv2/ports.h, built on the panels' own tables), the factory bank's names and
// records. A change to either flows into the bundle at the next
// build; no copy of them is kept by hand.
//
//   nimbo-lv2-turtle BUNDLE_FOLDER
// writes manifest.ttl, nimbo-v1.ttl and presets.ttl there; exit 0, or 1 when a
// file cannot be written.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include "bank/factory_bank.h"
#include "lv2/ports.h"
#include "lv2/uris.h"

namespace {

const char* const kPrefixes =
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// A number as a Turtle decimal that reads back as the same float.
std::string Number(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    if (std::strpbrk(text, "e")) std::snprintf(text, sizeof text, "%.12f", static_cast<double>(value));
    std::string out = text;
    if (out.find('.') == std::string::npos) out += ".0";
    return out;
}

std::string Quoted(const char* text) {
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        if (*c == '"' || *c == '\\') out += '\\';
        out += *c;
    }
    return out + "\"";
}

// Two digits, so that a host sorting the presets by URI keeps the bank's order.
std::string PresetUri(int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", number);
    return std::string("<" NIMBO_LV2_PRESET_URI_PREFIX) + digits + ">";
}

// The factory table's name in full: a record keeps 23 characters, which cuts
// the two longest ("R1 Medium Hall 1 crystal").
std::string FactoryName(int number) {
    const FactoryPresetEntry* entry = FactoryEntry(number);
    return std::string(entry->name, strnlen(entry->name, sizeof entry->name));
}

std::string Manifest() {
    std::string out = kPrefixes;
    out += "<" NIMBO_LV2_URI ">\n    a lv2:Plugin ;\n    lv2:binary <" NIMBO_LV2_BINARY
           "> ;\n    rdfs:seeAlso <nimbo-v1.ttl> .\n";
    for (int number = 1; number <= kFactoryPresetCount; ++number)
        out += "\n" + PresetUri(number) + "\n    a pset:Preset ;\n    lv2:appliesTo <" NIMBO_LV2_URI
               "> ;\n    rdfs:seeAlso <presets.ttl> .\n";
    return out;
}

// The label of a factory preset in the preset menu and in the Preset
// control's list: its number in two digits, then its name. Hosts sort both
// lists, some by plain character order, some by natural order (digits as
// numbers, and Ardour takes "R1 Large Hall 2" and "R1 Large Hall 2 lake" as
// one); the number keeps every label apart and in factory order under both.
std::string PresetLabel(int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d ", number);
    return digits + FactoryName(number);
}

int IsToggle(int kind) { return kind == kKindEnabled || kind == kKindLink || kind == kKindPolarity; }

std::string Unit(int kind) {
    switch (kind) {
        case kKindPreDelay:
        case kKindDelay: return "units:ms";
        case kKindCoef:
        case kKindColorCoef: return "units:coef";
        case kKindDryLevel:
        case kKindWetLevel: return "units:db";
        // Not the host's frames: the network runs at half the rate.
        case kKindColorDelay:
            return "[\n            a units:Unit ;\n            rdfs:label \"half-rate samples\" ;\n"
                   "            units:symbol \"smp\" ;\n            units:render \"%.2f smp\"\n        ]";
        default: return "";
    }
}

std::string ControlPortExtras(uint32_t port) {
    const int kind = kPorts[port].kind;
    const ControlRange range = ControlPortRange(port);
    const float defaultValue = ControlPortDefault(port);
    std::string out;
    if (kind == kKindPreset || IsToggle(kind)) {
        out += " ;\n        lv2:default " + std::to_string(static_cast<int>(defaultValue)) + " ;\n        lv2:minimum " +
               std::to_string(static_cast<int>(range.minimum)) + " ;\n        lv2:maximum " +
               std::to_string(static_cast<int>(range.maximum));
    } else {
        out += " ;\n        lv2:default " + Number(defaultValue) + " ;\n        lv2:minimum " + Number(range.minimum) +
               " ;\n        lv2:maximum " + Number(range.maximum);
    }
    if (kPorts[port].side != kNoSide)
        out += std::string(" ;\n        pg:group <") + (kPorts[port].side == kLeftSide ? NIMBO_LV2_LEFT_GROUP : NIMBO_LV2_RIGHT_GROUP) + ">";
    const std::string unit = Unit(kind);
    if (!unit.empty()) out += " ;\n        units:unit " + unit;
    if (range.step > 0.0f && !IsToggle(kind) && kind != kKindPreset) {
        const long steps = std::lround((static_cast<double>(range.maximum) - range.minimum) / range.step) + 1;
        out += " ;\n        pprops:rangeSteps " + std::to_string(steps);
    }
    if (kind == kKindPreset) {
        out += " ;\n        lv2:portProperty lv2:integer , lv2:enumeration";
        for (int number = 1; number <= kFactoryPresetCount; ++number)
            out += std::string(number == 1 ? " ;\n        lv2:scalePoint " : " ,\n            ") + "[ rdfs:label " +
                   Quoted(PresetLabel(number).c_str()) + " ; rdf:value " + std::to_string(number) + " ]";
    }
    if (kind == kKindEnabled) out += " ;\n        lv2:designation lv2:enabled";
    if (IsToggle(kind)) out += " ;\n        lv2:portProperty lv2:toggled";
    PortPoint points[kMaxPortPoints];
    const int count = ControlPortPoints(port, points);
    for (int i = 0; i < count; ++i)
        out += std::string(i == 0 ? " ;\n        lv2:scalePoint " : " ,\n            ") + "[ rdfs:label " +
               Quoted(points[i].label) + " ; rdf:value " + Number(points[i].value) + " ]";
    return out;
}

std::string Group(const char* uri, const char* symbol, const char* label) {
    return std::string("<") + uri + ">\n    a pg:Group ;\n    lv2:symbol " + Quoted(symbol) + " ;\n    rdfs:label " +
           Quoted(label) + " .\n\n";
}

std::string PluginDescription() {
    std::string out = kPrefixes;
    out += Group(NIMBO_LV2_LEFT_GROUP, "left", "Left") + Group(NIMBO_LV2_RIGHT_GROUP, "right", "Right");
    out += "<" NIMBO_LV2_URI ">\n"
           "    a lv2:Plugin , lv2:ReverbPlugin , doap:Project ;\n"
           "    doap:name \"Nimbo-V1\" ;\n"
           "    doap:license <https://spdx.org/licenses/MIT> ;\n"
           "    doap:maintainer [ foaf:name \"Quarn Audio\" ] ;\n"
           "    rdfs:comment \"A stereo algorithmic reverb: two independent channels, each with pre-delay, "
           "colour filter, reflection and decay combs and diffusers. Every setting of the editor's panels as a "
           "control of its channel, a link that makes the left controls drive both, the 73 factory presets; "
           "the whole preset record as the state.\" ;\n"
           "    lv2:minorVersion 2 ;\n"
           "    lv2:microVersion 0 ;\n"
           "    lv2:optionalFeature lv2:hardRTCapable , urid:map ;\n"
           "    lv2:extensionData state:interface ;\n"
           "    lv2:port";
    for (uint32_t port = 0; port < kPortCount; ++port) {
        const PortInfo& info = kPorts[port];
        out += port == 0 ? " [\n" : " , [\n";
        out += info.kind == kKindAudioOut ? "        a lv2:OutputPort , " : "        a lv2:InputPort , ";
        out += info.kind == kKindAudioIn || info.kind == kKindAudioOut ? "lv2:AudioPort ;\n" : "lv2:ControlPort ;\n";
        out += "        lv2:index " + std::to_string(info.index) + " ;\n        lv2:symbol " + Quoted(info.symbol) +
               " ;\n        lv2:name " + Quoted(info.name);
        if (info.kind != kKindAudioIn && info.kind != kKindAudioOut) out += ControlPortExtras(port);
        out += "\n    ]";
    }
    return out + " .\n";
}

// Each preset sets every control but the host's bypass (a preset does not
// switch the plug-in on or off): the Preset control to its number, the link
// off, every channel control to what the factory record shows.
std::string Presets() {
    std::string out = kPrefixes;
    for (int number = 1; number <= kFactoryPresetCount; ++number) {
        PresetRecord record;
        BuildFactoryRecord(FactoryEntry(number), &record);
        out += PresetUri(number) + "\n    a pset:Preset ;\n    lv2:appliesTo <" NIMBO_LV2_URI ">" +
               " ;\n    rdfs:label " + Quoted(PresetLabel(number).c_str()) + " ;\n    lv2:port";
        int first = 1;
        for (uint32_t port = kFirstControlPort; port < kPortCount; ++port) {
            if (kPorts[port].kind == kKindEnabled) continue;
            // Decimals throughout, so that hosts hand every value over as a float.
            out += std::string(first ? " [\n" : " , [\n") + "        lv2:symbol " + Quoted(kPorts[port].symbol) +
                   " ;\n        pset:value " + Number(PresetPortValue(port, number, &record)) + "\n    ]";
            first = 0;
        }
        out += " .\n\n";
    }
    return out;
}

int WriteFile(const std::string& folder, const char* name, const std::string& text) {
    std::string path = folder + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "nimbo-lv2-turtle: cannot write %s\n", path.c_str());
        return 0;
    }
    int ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::fprintf(stderr, "nimbo-lv2-turtle: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nimbo-lv2-turtle BUNDLE_FOLDER\n");
        return 1;
    }
    int ok = WriteFile(argv[1], "manifest.ttl", Manifest());
    ok = WriteFile(argv[1], "nimbo-v1.ttl", PluginDescription()) && ok;
    ok = WriteFile(argv[1], "presets.ttl", Presets()) && ok;
    return ok ? 0 : 1;
}

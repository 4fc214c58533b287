// Writes the bundle's Turtle files at build time from the tables the plug-in
// itself uses: the port table and its ranges (lv2/ports.h), the factory bank's
// names and records. A change to either flows into the bundle at the next
// build; no copy of them is kept by hand.
//
//   nimbo-lv2-turtle BUNDLE_FOLDER
// writes manifest.ttl, nimbo-v1.ttl and presets.ttl there; exit 0, or 1 when a
// file cannot be written.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include "bank/factory_bank.h"
#include "lv2/ports.h"
#include "lv2/uris.h"

namespace {

const char* const kPrefixes =
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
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

std::string ControlPortExtras(uint32_t port, const PresetRecord* first) {
    ControlRange range = ControlPortRange(port);
    std::string out;
    float defaultValue = port == kPortPreset ? 1.0f : PortValueOfRecord(port, first);
    if (port == kPortPreset || port == kPortEnabled) {
        out += " ;\n        lv2:default " + std::to_string(static_cast<int>(defaultValue)) + " ;\n        lv2:minimum " +
               std::to_string(static_cast<int>(range.minimum)) + " ;\n        lv2:maximum " +
               std::to_string(static_cast<int>(range.maximum));
    } else {
        out += " ;\n        lv2:default " + Number(defaultValue) + " ;\n        lv2:minimum " + Number(range.minimum) +
               " ;\n        lv2:maximum " + Number(range.maximum);
    }
    switch (port) {
        case kPortPreset:
            out += " ;\n        lv2:portProperty lv2:integer , lv2:enumeration";
            for (int number = 1; number <= kFactoryPresetCount; ++number)
                out += std::string(number == 1 ? " ;\n        lv2:scalePoint " : " ,\n            ") + "[ rdfs:label " +
                       Quoted(FactoryName(number).c_str()) + " ; rdf:value " + std::to_string(number) + " ]";
            break;
        case kPortDry:
        case kPortWet:
            out += " ;\n        units:unit units:db ;\n        lv2:scalePoint [ rdfs:label \"off\" ; rdf:value " +
                   Number(range.minimum) + " ]";
            break;
        case kPortPreDelay: out += " ;\n        units:unit units:ms"; break;
        case kPortEnabled: out += " ;\n        lv2:designation lv2:enabled ;\n        lv2:portProperty lv2:toggled"; break;
        default: break;
    }
    return out;
}

std::string PluginDescription() {
    PresetRecord first;
    BuildFactoryRecord(FactoryEntry(1), &first);
    std::string out = kPrefixes;
    out += "<" NIMBO_LV2_URI ">\n"
           "    a lv2:Plugin , lv2:ReverbPlugin , doap:Project ;\n"
           "    doap:name \"Nimbo-V1\" ;\n"
           "    doap:license <https://spdx.org/licenses/MIT> ;\n"
           "    doap:maintainer [ foaf:name \"Quarn Audio\" ] ;\n"
           "    rdfs:comment \"A stereo algorithmic reverb: two independent channels, each with pre-delay, "
           "colour filter, reflection and decay combs and diffusers. The 73 factory presets, the mix and the "
           "pre-delay as controls; the whole preset record as the state.\" ;\n"
           "    lv2:minorVersion 0 ;\n"
           "    lv2:microVersion 0 ;\n"
           "    lv2:optionalFeature lv2:hardRTCapable , urid:map ;\n"
           "    lv2:extensionData state:interface ;\n"
           "    lv2:port";
    for (uint32_t port = 0; port < kPortCount; ++port) {
        const PortInfo& info = kPorts[port];
        out += port == 0 ? " [\n" : " , [\n";
        out += info.kind == kAudioOutput ? "        a lv2:OutputPort , " : "        a lv2:InputPort , ";
        out += info.kind == kControlInput ? "lv2:ControlPort ;\n" : "lv2:AudioPort ;\n";
        out += "        lv2:index " + std::to_string(info.index) + " ;\n        lv2:symbol " + Quoted(info.symbol) +
               " ;\n        lv2:name " + Quoted(info.name);
        if (info.kind == kControlInput) out += ControlPortExtras(port, &first);
        out += "\n    ]";
    }
    return out + " .\n";
}

std::string Presets() {
    std::string out = kPrefixes;
    for (int number = 1; number <= kFactoryPresetCount; ++number) {
        PresetRecord record;
        BuildFactoryRecord(FactoryEntry(number), &record);
        out += PresetUri(number) + "\n    a pset:Preset ;\n    lv2:appliesTo <" NIMBO_LV2_URI ">" +
               " ;\n    rdfs:label " + Quoted(FactoryName(number).c_str()) + " ;\n    lv2:port";
        for (uint32_t port : {kPortPreset, kPortDry, kPortWet, kPortPreDelay}) {
            // Decimals throughout, so that hosts hand every value over as a float.
            float value = port == kPortPreset ? static_cast<float>(number) : PortValueOfRecord(port, &record);
            out += std::string(port == kPortPreset ? " [\n" : " , [\n") + "        lv2:symbol " +
                   Quoted(kPorts[port].symbol) + " ;\n        pset:value " + Number(value) + "\n    ]";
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

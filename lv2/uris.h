// The names the LV2 plug-in is known by: its URI, its presets', its state
// key's and its port groups'. The plug-in and the Turtle generator both take
// them from here.
#pragma once

#define NIMBO_LV2_URI "urn:quarn-audio:nimbo-v1"
#define NIMBO_LV2_PRESET_URI_PREFIX NIMBO_LV2_URI ":preset:"  // followed by 1..73
#define NIMBO_LV2_RECORD_KEY NIMBO_LV2_URI "#record"          // the 584-byte record, an atom:Chunk
#define NIMBO_LV2_PRESET_KEY NIMBO_LV2_URI "#preset"          // the factory preset it came from, an atom:Int
#define NIMBO_LV2_LEFT_GROUP NIMBO_LV2_URI "#left"            // the port groups of the channels
#define NIMBO_LV2_RIGHT_GROUP NIMBO_LV2_URI "#right"
#define NIMBO_LV2_BINARY "Nimbo-V1.so"

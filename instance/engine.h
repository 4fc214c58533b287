// The Engine: the one object per effect instance that everything works
// through. It owns the lock that serialises the host's audio thread against
// the user-interface thread, the bank slots, the current and compare records,
// the keep flags, the reverb state and the remembered bank-file paths.
//
// Threads: the block process (audio thread) takes the lock only at its entry
// and exit; every other operation runs on the user-interface thread. The lock
// is never held across a call that takes it again.
#pragma once
#include <cstdint>
#include "engine/channel_state.h"
#include "engine/preset_record.h"
#include "instance/record_change.h"
#include "platform/lock.h"

struct BankSet;

enum {
    kBankSlots = 4,
    kKeepFlags = 100,
    kBankPathSize = 2048,
};

struct Engine {
    PlatformLock lock;
    BankSet* banks;
    int32_t coefficientsValid;  // 1 while the derived coefficients match currentRecord
    int32_t processing;         // 1 while a block process call is between entry and exit
    int32_t destroyRequested;   // the running block process call destroys the Engine at its exit
    int32_t offSwitch;          // 1: the block process returns at once, outputs untouched
    float halfRate;             // half the host's sample rate; 22050 at creation
    int32_t channels;           // 0 until configured, then 2
    int32_t currentBank;        // 1..4
    int32_t currentPreset;      // from 1
    PresetRecord compareCopy;   // the record as selected; exchanged by SwapCompare
    PresetRecord currentRecord; // what the reverb plays and the panels edit
    int32_t keepMask[kKeepFlags];
    ChannelState channel[2];    // left, right
    char saveBankPath[kBankPathSize];
    char loadBankPath[kBankPathSize];
};

// ---- Life -----------------------------------------------------------------
//
// The effect keeps its Engine pointer in a small heap cell (an engine slot)
// rather than in its own body. A block process call that is still running when
// the host deletes the effect destroys the Engine at its exit and empties the
// slot; because the slot is not part of the deleted effect, that write is
// safe. RequestEngineDestroy hands the cell over: it is freed together with
// the Engine, by whichever call destroys it.

// UI thread; no lock (no other thread knows the Engine yet). A new Engine,
// or none: the dialog paths "Load_B" and "Save_B" read from the store, the
// factory bank in bank 1, current preset 1 of bank 1, then the files
// remembered as "B0".."B3" loaded into banks 1 to 4 (a file that cannot be
// read is skipped). The delay memory comes later, from Configure.
Engine* CreateEngine();

// A new slot cell holding none, or none when memory is short.
Engine** NewEngineSlot();

// Destroys the Engine in the slot and empties the slot (the cell itself stays):
// writes "Load_B" and "Save_B" to the store, releases the delay memory and
// the banks, deletes the lock. Nothing when the slot or the Engine in it is
// none. The caller is the Engine's last user.
void DestroyEngine(Engine** slot);

// UI thread, from the effect's destruction. Destroys the Engine now when no
// block process call runs, otherwise marks it for destruction by that call.
// Takes over the slot cell in either case: the caller must not touch it again.
void RequestEngineDestroy(Engine** slot);

// Audio thread, from the block process, when destroyRequested was found set:
// destroys the Engine, empties the slot and frees the handed-over cell.
void FinishRequestedDestroy(Engine** slot);

// Number of Engines alive in the process (for tests of the deferred destruction).
int LiveEngineCount();

// ---- The current record (lock taken inside) --------------------------------

void CopyOutRecord(Engine* engine, PresetRecord* out);
void CopyInRecord(Engine* engine, const PresetRecord* record);  // clears coefficientsValid

// The one way a part of the record is changed: the change's writes in order
// under one hold of the lock, coefficientsValid cleared when any field was
// written, and the record as it then stands copied into *after when given
// (the caller's working copy). Returns 1, or 0 without an Engine or a change
// (nothing written, *after untouched).
int ApplyRecordChange(Engine* engine, const RecordChange* change, PresetRecord* after);

// For a caller whose own state changes together with the record: edit runs
// over the current record under one hold of the lock, and when it returns 1
// the record counts as changed (coefficientsValid cleared). Returns what edit
// returned; 0 without an Engine.
int EditCurrentRecord(Engine* engine, int (*edit)(PresetRecord* record, void* context), void* context);

// Per field, on the same path. Channel selector (instance/record_change.h):
// kLeftChannel (1) left only, kRightChannel (2) right only, anything else
// both (setters); getters read the right channel for 2 and the left
// otherwise. Any field by its index (engine/param_index.h); an index out of
// 0..68 writes nothing and reads 0.
void SetChannelField(Engine* engine, int channel, int index, float value);
float GetChannelField(Engine* engine, int channel, int index);
// The field's four bytes (engine/field_bits.h): what a control reads to write
// the field back changed in part (a polarity switch).
FieldBits GetChannelFieldBits(Engine* engine, int channel, int index);
// The same for the fields the panels set one by one.
void SetPreDelay(Engine* engine, int channel, float value);
void SetDryLevel(Engine* engine, int channel, float value);
void SetWetLevel(Engine* engine, int channel, float value);
void SetColorDelay(Engine* engine, int channel, float value);
void SetColorCoef(Engine* engine, int channel, float value);
float GetPreDelay(Engine* engine, int channel);
float GetDryLevel(Engine* engine, int channel);
float GetWetLevel(Engine* engine, int channel);
float GetColorDelay(Engine* engine, int channel);
float GetColorCoef(Engine* engine, int channel);

// ---- Off switch --------------------------------------------------------------

void SetOffSwitch(Engine* engine, int value);  // under the lock
int GetOffSwitch(const Engine* engine);        // one 32-bit read, no lock

// Selecting, resetting, comparing, copying and pasting presets, new banks, and
// the accessors of the panels. All on the user-interface thread; the lock is
// taken wherever the current record is read or written.
#include "instance/preset_ops.h"
#include <cstring>
#include "bank/bank_model.h"
#include "instance/keep_mask.h"

namespace {

int IsCurrent(const Engine* engine, int bank, int preset) {
    return bank == engine->currentBank && preset == engine->currentPreset;
}

// Caller holds the lock. The working copy of (bank, preset) becomes the
// current record; nothing when there is no such preset.
void CurrentFromWorking(Engine* engine, int bank, int preset) {
    // The current record is a copy of the bank's bytes, so a change to the bank is not heard until
    // it is copied over here.
    const unsigned char* working = GetWorking(engine->banks, bank, preset);
    if (!working) return;
    std::memcpy(&engine->currentRecord, working, sizeof engine->currentRecord);
    engine->coefficientsValid = 0;
}

}  // namespace

// Edits to the current preset live in currentRecord, so they are written back to the bank before
// the next preset is loaded; without that step every switch would lose them. Choosing the preset
// that is already current does nothing.
void SelectPreset(Engine* engine, int bank, int preset) {
    if (!BankInUse(engine->banks, bank) || IsCurrent(engine, bank, preset)) return;
    unsigned char* target = GetWorking(engine->banks, bank, preset);
    if (!target) return;
    LockEnter(&engine->lock);
    PresetRecord old = engine->currentRecord;
    PutWorking(engine->banks, engine->currentBank, engine->currentPreset, &old);
    // The new record is put together in a local, so currentRecord goes from the old preset to the
    // finished new one in a single assignment.
    PresetRecord next;
    std::memcpy(&next, target, sizeof next);
    ApplyKeepMask(engine->keepMask, &old, &next);
    std::memcpy(target, &next, sizeof next);  // kept values stay in the new preset's working copy
    engine->currentBank = bank;
    engine->currentPreset = preset;
    engine->currentRecord = next;
    // Both sides of the comparison start out equal, so SwapCompare changes nothing until the
    // record is edited.
    engine->compareCopy = next;
    engine->coefficientsValid = 0;
    LockLeave(&engine->lock);
}

void ResetPreset(Engine* engine, int bank, int preset) {
    // The bank is restored for any preset; the current record follows only when it is a copy of
    // that preset.
    RestorePreset(engine->banks, bank, preset);
    if (!IsCurrent(engine, bank, preset)) return;
    LockEnter(&engine->lock);
    CurrentFromWorking(engine, bank, preset);
    LockLeave(&engine->lock);
}

void ResetBank(Engine* engine, int bank) {
    RestoreBank(engine->banks, bank);
    if (bank != engine->currentBank) return;
    LockEnter(&engine->lock);
    CurrentFromWorking(engine, bank, engine->currentPreset);
    LockLeave(&engine->lock);
}

// A second call swaps back. Edits go to whichever record is current at the time, and the bank's
// working copy is not touched.
void SwapCompare(Engine* engine) {
    LockEnter(&engine->lock);
    PresetRecord held = engine->currentRecord;
    engine->currentRecord = engine->compareCopy;
    engine->compareCopy = held;
    engine->coefficientsValid = 0;
    LockLeave(&engine->lock);
}

// Each preset of the new bank starts as the record now current, stored both as its default and as
// its working copy.
int NewBank(Engine* engine, int bank, int presetCount) {
    if (!InitBank(engine->banks, bank, presetCount, kPresetRecordSize, "new Series", "---", "---", 0)) return 0;
    PresetRecord copy;
    // One snapshot, taken under the lock, serves every preset, so they are all alike even if the
    // current record is edited during the loop.
    CopyOutRecord(engine, &copy);
    for (int preset = 1; preset <= presetCount; ++preset) {
        PutDefault(engine->banks, bank, preset, &copy);
        PutWorking(engine->banks, bank, preset, &copy);
    }
    // The current preset number may not exist in the new bank, for instance 5 when presetCount is
    // 3, so the selection moves to preset 1.
    if (bank == engine->currentBank) {
        engine->currentPreset = 1;
        LockEnter(&engine->lock);
        CurrentFromWorking(engine, bank, 1);
        LockLeave(&engine->lock);
    }
    return 1;
}

int CopyPreset(Engine* engine, int bank, int preset) {
    LockEnter(&engine->lock);
    // The clipboard copy is made from the bank set, which lacks the latest edits until they are
    // written back here.
    PutWorking(engine->banks, engine->currentBank, engine->currentPreset, &engine->currentRecord);
    LockLeave(&engine->lock);
    return CopyPresetToClipboard(engine->banks, bank, preset);
}

int PastePreset(Engine* engine, int bank, int preset) {
    int result = PastePresetFromClipboard(engine->banks, bank, preset);
    // The bank alone has changed so far; a paste over the current preset must also reach the
    // current record.
    if (result == 1 && IsCurrent(engine, bank, preset)) {
        LockEnter(&engine->lock);
        CurrentFromWorking(engine, bank, preset);
        LockLeave(&engine->lock);
    }
    return result;
}

void SetPresetName(Engine* engine, int bank, int preset, const char* text) {
    unsigned char* working = GetWorking(engine->banks, bank, preset);
    if (!working || !text) return;
    char name[kPresetNameSize] = {};
    // Copied to a local before either name is overwritten, so text may be a pointer that
    // PresetName returned.
    CopyFixedText(name, sizeof name, text);
    LockEnter(&engine->lock);
    // Relies on the name being the first member of PresetRecord, as PresetName does when it
    // returns the start of the working copy.
    CopyFixedText(reinterpret_cast<char*>(working), kPresetNameSize, name);
    // The current preset's name exists twice. If only the bank's were set, the next write-back in
    // SelectPreset would bring the old name back.
    if (IsCurrent(engine, bank, preset)) CopyFixedText(engine->currentRecord.name, kPresetNameSize, name);
    LockLeave(&engine->lock);
}

int CurrentBank(const Engine* engine) { return engine->currentBank; }
int CurrentPreset(const Engine* engine) { return engine->currentPreset; }
int CurrentPresetCount(Engine* engine) { return GetPresetCount(engine->banks, engine->currentBank); }

// Returns a pointer into live memory, not a copy: for the current preset its text changes when
// another one is selected. CurrentRecordName gives a copy instead.
const char* PresetName(Engine* engine, int bank, int preset) {
    if (!BankInUse(engine->banks, bank)) return nullptr;
    if (IsCurrent(engine, bank, preset)) return engine->currentRecord.name;
    const unsigned char* working = GetWorking(engine->banks, bank, preset);
    return working ? reinterpret_cast<const char*>(working) : nullptr;
}

int PresetMark(Engine* engine, int bank, int preset) {
    if (IsCurrent(engine, bank, preset)) return engine->currentRecord.versionMark;
    const unsigned char* working = GetWorking(engine->banks, bank, preset);
    if (!working) return 0;
    int32_t mark;
    // working is a plain byte pointer, so the mark is copied out rather than read through a cast
    // that would assume alignment.
    std::memcpy(&mark, working + offsetof(PresetRecord, versionMark), sizeof mark);
    return mark;
}

void CurrentRecordName(Engine* engine, char out[kPresetNameSize]) {
    LockEnter(&engine->lock);
    std::memcpy(out, engine->currentRecord.name, kPresetNameSize);
    LockLeave(&engine->lock);
    // Ends the text even when the stored name fills the whole field.
    out[kPresetNameSize - 1] = 0;
}

int CurrentVersionMark(Engine* engine) {
    LockEnter(&engine->lock);
    int mark = engine->currentRecord.versionMark;
    LockLeave(&engine->lock);
    return mark;
}

const char* CurrentBankName(Engine* engine) { return GetBankName(engine->banks, engine->currentBank); }
int32_t* KeepMask(Engine* engine) { return engine->keepMask; }
BankSet* EngineBanks(Engine* engine) { return engine->banks; }

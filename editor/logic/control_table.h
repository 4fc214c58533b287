// Panels as tables: each panel lists its controls in one const table, one row
// per control, creates them in one loop and routes every notification of a
// kind of control through one handler that finds the control's row by its id.
// The row type is the panel's own (its kinds need their own columns); it has
// an `id` and, for a control that edits the record, a RecordField. Any thread.
//
//   struct AciKnobRow { int id; int x, y; RecordField field; float low, high; };
//   const AciKnobRow kAciKnobs[] = {
//       {10, 40, 60, {RefDelayParam(0), kLeftChannel}, 0.001f, 0.5f},
//       ...
//   };
//   int OnAciKnob(void* user, uint32_t code, float value) {
//       AciPanel* panel = static_cast<AciPanel*>(user);
//       const AciKnobRow* row = FindControlRow(kAciKnobs, code & 0xFFFF);
//       if (row) EditRecordField(panel->engine, &panel->record, row->field, panel->link, value);
//       return 1;
//   }
//
// editor/editor_view.cpp builds the main window this way.
#pragma once
#include <cstddef>
#include <cstdint>
#include "editor/logic/record_edit.h"

// The row whose id is `id`, or none.
template <typename Row, size_t count>
const Row* FindControlRow(const Row (&rows)[count], uint32_t id) {
    for (const Row& row : rows)
        if (static_cast<uint32_t>(row.id) == id) return &row;
    return nullptr;
}

template <typename Row, size_t count>
constexpr int ControlRowCount(const Row (&)[count]) {
    return static_cast<int>(count);
}

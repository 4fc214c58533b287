#include "editor/reverb_editor.h"

namespace {
const int16_t kEditorWidth = 549;
const int16_t kEditorHeight = 106;
}

ReverbEditor::ReverbEditor(AudioEffect* owner) : AEffEditor(owner) {
    rect.top = 0;
    rect.left = 0;
    rect.bottom = kEditorHeight;
    rect.right = kEditorWidth;
    owner->setEditor(this);
}

ReverbEditor::~ReverbEditor() {}

int32_t ReverbEditor::getRect(ERect** out) {
    if (!out) return 0;
    *out = &rect;
    return 1;
}

int32_t ReverbEditor::open(void* parentWindow) {
    AEffEditor::open(parentWindow);
    return 1;
}

void ReverbEditor::close() { AEffEditor::close(); }
void ReverbEditor::idle() { AEffEditor::idle(); }
void ReverbEditor::update() {}
void ReverbEditor::postUpdate() { AEffEditor::postUpdate(); }

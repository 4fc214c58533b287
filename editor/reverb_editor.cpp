/*
 * Connects the host's open, close and idle calls to the main window and its EditorView. Opening
 * acquires the window class and creates the window, whose WM_CREATE calls windowCreated to fill
 * the view; closing sends WM_CLOSE, which ends in windowDestroyed. Living editors form a
 * process-wide list that closeAll walks.
 */
#include "editor/reverb_editor.h"
#include <cstring>
#include "editor/main_window.h"
#include "plugin/module_instance.h"
#include "plugin/reverb_effect.h"

namespace {
ERect editorRect = {0, 0, kMainWindowHeight, kMainWindowWidth};  // top, left, bottom, right
}

ReverbEditor* ReverbEditor::firstAlive = nullptr;

ReverbEditor::ReverbEditor(ReverbEffect* effect)
    : AEffEditor(effect), menu(nullptr), openFlag(0), window(nullptr), owner(effect), holdsClass(0),
      nextAlive(firstAlive) {
    std::memset(&view, 0, sizeof view);
    updateFlag = 0;
    firstAlive = this;
    effect->setEditor(this);
}

ReverbEditor::~ReverbEditor() {
    // A host that deletes the effect with the editor still open would leave a
    // window whose procedure points at this object: close it first.
    close();
    for (ReverbEditor** link = &firstAlive; *link; link = &(*link)->nextAlive)
        if (*link == this) {
            *link = nextAlive;
            break;
        }
}

void ReverbEditor::closeAll() {
    // close leaves the list unchanged, so nextAlive still holds after it.
    for (ReverbEditor* editor = firstAlive; editor; editor = editor->nextAlive) editor->close();
}

int32_t ReverbEditor::getRect(ERect** rect) {
    if (!rect) return 0;
    *rect = &editorRect;
    return 1;
}

int32_t ReverbEditor::open(void* parentWindow) {
    // A second open without a close would leave the first window orphaned.
    if (window || holdsClass) close();
    systemWindow = parentWindow;
    HINSTANCE instance = static_cast<HINSTANCE>(ModuleInstance());
    AcquireMainWindowClass(instance);
    // Set even if the creation below fails, so that close still gives the class back.
    holdsClass = 1;
    HWND created = CreateMainWindow(instance, static_cast<HWND>(parentWindow), this);
    window = created;
    if (created) {
        ShowWindow(created, SW_SHOW);
        UpdateWindow(created);
    }
    openFlag = 1;
    return 1;
}

void ReverbEditor::close() {
    // SendMessageA returns only after WM_DESTROY has run, so the window is gone before its class
    // may be unregistered.
    if (window) SendMessageA(window, WM_CLOSE, 0, 0);
    if (holdsClass) {
        ReleaseMainWindowClass(static_cast<HINSTANCE>(ModuleInstance()));
        holdsClass = 0;
    }
    systemWindow = nullptr;
}

void ReverbEditor::idle() {
    if (updateFlag) {
        // Cleared before the update, so a request raised during it is kept for the next idle call.
        updateFlag = 0;
        update();
    }
}

void ReverbEditor::update() {
    if (openFlag == 1) RefreshEditorView(&view);
}

void ReverbEditor::windowCreated(HWND created) {
    window = created;
    menu = CreateMainPopupMenu();
    InitEditorView(&view, created, owner->getEngine());
    CreateMainControls(&view);
    // Called directly because openFlag is not yet 1 at this point and update would do nothing.
    RefreshEditorView(&view);
}

void ReverbEditor::windowDestroyed() {
    openFlag = 0;
    // If the parent takes the window down, a later close sends no message to the dead handle but
    // still releases the class.
    window = nullptr;
    DestroyEditorView(&view);
    if (menu) DestroyMenu(menu);
    menu = nullptr;
}

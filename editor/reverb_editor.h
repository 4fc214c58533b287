// The editor object: owns the skinned 549 x 106 main window that it creates
// inside the window the host hands to open. Every operation runs on the host's
// user-interface thread.
#pragma once
#include <windows.h>
#include "editor/editor_view.h"
#include "plugin/audio_effect.h"

class ReverbEffect;

class ReverbEditor : public AEffEditor {
public:
    explicit ReverbEditor(ReverbEffect* effect);
    ~ReverbEditor() override;  // closes a window the host left open
    int32_t getRect(ERect** rect) override;
    int32_t open(void* parentWindow) override;
    void close() override;
    void idle() override;
    void update() override;
    // postUpdate is inherited: it sets the update flag for the next idle.

    // For the main window procedure.
    void windowCreated(HWND window);
    void windowDestroyed();
    HMENU popupMenu() const { return menu; }
    // Closes the windows of every editor alive in the process (the shared
    // resources end while a host still shows an editor).
    static void closeAll();
    EditorView* editorView() { return &view; }
    HWND mainWindow() const { return window; }

private:
    HMENU menu;       // the right-click menu; exists while the window exists
    EditorView view;
    int32_t openFlag; // 1 from a successful open until the window is destroyed
    HWND window;
    ReverbEffect* owner;
    int32_t holdsClass;  // this editor counts as a user of the window class
    ReverbEditor* nextAlive;  // the editors alive in the process, for closeAll
    static ReverbEditor* firstAlive;
};

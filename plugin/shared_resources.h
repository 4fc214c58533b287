// What the effect needs from the editor side of the library, kept behind three
// calls so that a build without an editor (the Linux library) needs none of it.
#pragma once

class AudioEffect;
class AEffEditor;

// First instance in the process: records the library's folder, starts the
// widget library and loads the editor's bitmaps. Results are ignored.
void StartSharedResources();

// Last instance in the process: deletes the editor's bitmaps and ends the
// widget library.
void EndSharedResources();

// The editor object for an effect (it registers itself with the effect and
// sets the has-editor flag), or none when there is no editor.
AEffEditor* CreateReverbEditor(AudioEffect* effect);

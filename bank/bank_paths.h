// Path rules of the bank file dialogs. Both separators ('\' and '/') count.
#pragma once

// 1 when the last component of path has an extension (a '.' in it).
int PathHasExtension(const char* path);

// The folder to start a dialog in: a path with an extension gives its
// folder (drive and directory, no trailing separator; "C:\" stays as it is); a
// path without one is taken as the folder itself. out has outSize bytes.
void DialogFolderOf(const char* path, char* out, int outSize);

// Appends ".bnk" to a chosen name without an extension, in place (pathSize
// bytes). 0 when the result would not fit.
int AddBankExtension(char* path, int pathSize);

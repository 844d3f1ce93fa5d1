// Inserts one line at a file's current position by moving everything after it.
#pragma once

#include "common/text.h"
#include "logfile/file_access.h"

// Writes text + CR LF at the current position. On any failure the file is put
// back to exactly its old content and false is returned.
bool InsertTextLine(FileAccess& file, const Text& text);
bool InsertTextLine(HANDLE file, const Text& text);

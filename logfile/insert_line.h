// Inserts one line at a file's current position by moving everything after it.
#pragma once

#include <cstddef>

#include "common/text.h"
#include "logfile/file_access.h"
#include "logfile/insert_step.h"

// Writes text + CR LF at the current position. On any failure the file is put
// back to exactly its old content and false is returned.
bool InsertTextLine(FileAccess& file, const Text& text, size_t step = kInsertStep);
bool InsertTextLine(HANDLE file, const Text& text);

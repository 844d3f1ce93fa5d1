// Inserts one line at a file's current position by moving everything after it.
#pragma once

#include <cstddef>

#include "common/text.h"
#include "logfile/file_access.h"

// The bytes behind the insertion point move in steps of this size: large
// enough that the system calls and seeks of a step cost nothing beside its
// bytes, small enough to be one modest allocation per line.
constexpr size_t kInsertStep = 1 << 20;

// Writes text + CR LF at the current position. On any failure the file is put
// back to exactly its old content and false is returned.
bool InsertTextLine(FileAccess& file, const Text& text, size_t step = kInsertStep);
bool InsertTextLine(HANDLE file, const Text& text);

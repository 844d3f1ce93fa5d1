// How far the bytes behind a new line move at a time; readers of a log being
// written know a move under way by where its steps stand.
#pragma once

#include <cstddef>

// Large enough that the system calls and seeks of a step cost nothing beside
// its bytes, small enough to be one modest allocation per line.
constexpr size_t kInsertStep = 1 << 20;

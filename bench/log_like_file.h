// Writes a file of the given size made of lines like the program's own log,
// for benchmarks that need a log file of a known size.
#pragma once

#include <cstdint>
#include <string>

bool WriteLogLikeFile(const std::string& path, int64_t bytes);

// The report's files put in place together: each written whole to a file of
// its own beside it and flushed, then all of them moved in at once, or none.
#pragma once

#include <string>
#include <vector>

struct OutputFile {
    std::wstring path;
    const std::string* content;
};

struct OutputResult {
    bool written = false;
    std::wstring failedPath; // the file that could not be written, when one could not
    unsigned long error = 0; // and the system's reason
};

// Writes path.part for each, flushes it, then replaces each path by its part.
// On any failure every earlier file is as it was, and no .part stays behind.
OutputResult WriteFilesTogether(const std::vector<OutputFile>& files);

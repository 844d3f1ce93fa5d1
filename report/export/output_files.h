// The report's files put in place together: each made into a file of its own
// beside it as it goes and flushed, then all of them moved in at once, or none.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/helper_threads.h"
#include "common/text_writer.h"

struct OutputFile {
    std::wstring path;
    std::function<void(TextWriter&)> make; // the file's text, into out
};

struct OutputResult {
    bool written = false;
    std::wstring failedPath; // the file that could not be written, when one could not
    unsigned long error = 0; // and the system's reason
};

// Makes path.part for each, each on a thread of its own, flushes it, then
// replaces each path by its part.
// On any failure every earlier file is as it was, and no .part stays behind.
// The files after the first are made on helpers, where given.
OutputResult WriteFilesTogether(const std::vector<OutputFile>& files, HelperThreads* helpers = nullptr);

// Removal clears read-only attributes first, since some tests set them.
#include "tests/support/temp_dir.h"

#include <windows.h>

#include "common/text.h"
#include "common/unique_find.h"
#include "common/unique_handle.h"

namespace {

// Works depth first, because RemoveDirectoryA takes only an empty folder. Failures are passed
// over, so what cannot be deleted stays behind.
void RemoveTree(const std::string& path)
{
    WIN32_FIND_DATAA found;
    UniqueFind search((path + "\\*").c_str(), found);
    if (search.Found()) {
        do {
            std::string name = found.cFileName;
            // Following these would lead back into the same folder and up into its parent.
            if (name == "." || name == "..")
                continue;
            std::string child = path + "\\" + name;
            SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            // found still holds the attributes from before the reset above, so folders are told
            // from files correctly.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileA(child.c_str());
        } while (FindNextFileA(search.Get(), &found));
    }
    RemoveDirectoryA(path.c_str());
}

} // namespace

TempDir::TempDir()
{
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    static unsigned counter = 0;
    // The process id keeps programs running side by side apart, the counter the folders within
    // one: process 1234 makes qvtest-1234-1, then qvtest-1234-2.
    path_ = std::string(base) + "qvtest-" + IntegerToText(static_cast<int32_t>(GetCurrentProcessId())) + "-" +
            IntegerToText(static_cast<int32_t>(++counter));
    CreateDirectoryA(path_.c_str(), nullptr);
}

TempDir::~TempDir()
{
    RemoveTree(path_);
}

std::string ReadWholeFile(const std::string& path)
{
    // Sharing for writing lets a file be read while a program still has it open for writing.
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    // A file that cannot be opened reads the same as an empty one.
    if (!file.IsValid())
        return std::string();
    std::string content;
    char buffer[65536];
    DWORD count = 0;
    // Success with zero bytes marks the end of the file; an error also stops here and keeps what
    // was read.
    while (ReadFile(file.Get(), buffer, sizeof(buffer), &count, nullptr) && count > 0)
        content.append(buffer, count);
    return content;
}

bool WriteWholeFile(const std::string& path, const std::string& content)
{
    // Replaces any earlier content, and nobody else can open the file until the handle closes.
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD count = 0;
    return file.IsValid() && WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &count, nullptr) &&
           count == content.size();
}

std::string WindowsPathOf(const std::string& hostPath)
{
    // Expects a path from the root: /tmp/a.log becomes Z:\tmp\a.log.
    std::string path = "Z:" + hostPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// Owns a FindFirstFileA search and ends it with FindClose on every path.
#pragma once

#include <windows.h>

class UniqueFind {
public:
    UniqueFind(const char* pattern, WIN32_FIND_DATAA& found) : search_(FindFirstFileA(pattern, &found)) {}
    ~UniqueFind()
    {
        if (Found())
            FindClose(search_);
    }
    UniqueFind(const UniqueFind&) = delete;
    UniqueFind& operator=(const UniqueFind&) = delete;

    bool Found() const { return search_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return search_; }

private:
    HANDLE search_;
};

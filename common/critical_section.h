// A critical section and a lock on it that is released on every path.
#pragma once

#include <windows.h>

// Ties a Win32 critical section's set-up and deletion to one object's lifetime, and entering and
// leaving it to another's, the lock being built on a reference to the first.
class CriticalSection {
public:
    CriticalSection() { InitializeCriticalSection(&section_); }
    ~CriticalSection() { DeleteCriticalSection(&section_); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    CRITICAL_SECTION* Get() { return &section_; }

private:
    CRITICAL_SECTION section_;
};

class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CriticalSection& section) : section_(section) { EnterCriticalSection(section_.Get()); }
    ~CriticalSectionLock() { LeaveCriticalSection(section_.Get()); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    // A reference, so the section must outlive each lock on it.
    CriticalSection& section_;
};

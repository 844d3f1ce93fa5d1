// An earlier file is kept aside, not overwritten, until every new one is in
// place: a page whose export could not be replaced (Excel holds it open) is
// put back, so the page and the export on the disk always belong together.
// What is kept aside is a second name for the earlier file, and the new one
// is renamed over it: a browser opening the page meanwhile finds the one or
// the other, never none. Where the disk has no second names (FAT), the
// earlier file itself is moved aside first.
#include "report/export/output_files.h"

#include <windows.h>

#include <algorithm>

#include "common/helper_threads.h"
#include "common/unique_handle.h"

namespace {

const wchar_t kPart[] = L".part";
const wchar_t kAside[] = L".old";

// Attempts at putting a new file in place of an earlier one that is open, a millisecond apart: longer
// than a browser holds a page it loads.
constexpr int kReplaceAttempts = 50;

// Few enough writes that the system's share of them is small, and still in the processor's cache.
constexpr size_t kBuffer = 64 * 1024;

// Hands a text to a file as it is made. The first write that fails keeps its
// reason, and what follows it is dropped.
class FileOut final : public TextWriter {
public:
    explicit FileOut(HANDLE file) : TextWriter(kBuffer), file_(file) {}
    DWORD Error() const { return error_; }

private:
    void Take(const char* data, size_t size) override
    {
        for (size_t at = 0; at < size && error_ == 0;) {
            const DWORD want = static_cast<DWORD>(std::min<size_t>(size - at, 1 << 24));
            DWORD written = 0;
            if (!WriteFile(file_, data + at, want, &written, nullptr))
                error_ = GetLastError();
            at += written;
        }
    }

    HANDLE file_;
    DWORD error_ = 0;
};

// The system's error code of the first step that failed; 0 when the file is whole on the disk.
DWORD MakeFlushed(const std::wstring& path, const std::function<void(TextWriter&)>& make)
{
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return GetLastError();
    FileOut out(file.Get());
    make(out);
    out.Flush();
    if (out.Error() != 0)
        return out.Error();
    return FlushFileBuffers(file.Get()) ? 0 : GetLastError();
}

// What stands at a path now: nothing, a file, or a folder, which is never moved.
enum class Standing { kNothing, kFile, kFolder };

Standing StandingAt(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Standing::kNothing;
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? Standing::kFolder : Standing::kFile;
}

class Output {
public:
    Output(const std::vector<OutputFile>& files, HelperThreads* helpers)
        : files_(files), helpers_(helpers), aside_(files.size(), Aside::kNone), placed_(files.size(), false)
    {
    }
    // Every step undone that was done, whatever failed.
    ~Output()
    {
        for (size_t i = files_.size(); i-- > 0;) {
            const std::wstring& path = files_[i].path;
            const std::wstring aside = path + kAside;
            if (done_ || (aside_[i] == Aside::kLinked && !placed_[i]))
                DeleteFileW(aside.c_str()); // the file at the path is the one to keep
            else if (aside_[i] != Aside::kNone)
                MoveFileExW(aside.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
            else if (placed_[i])
                DeleteFileW(path.c_str());
            DeleteFileW((path + kPart).c_str());
        }
    }

    OutputResult Write()
    {
        // Each part made on a thread of its own, so the texts are made side by
        // side and their writes and flushes wait on the disk side by side; the
        // first in order that failed is told.
        std::vector<DWORD> errors(files_.size(), 0);
        std::vector<std::function<void()>> writers;
        for (size_t i = 0; i < files_.size(); ++i)
            writers.push_back([&, i] { errors[i] = MakeFlushed(files_[i].path + kPart, files_[i].make); });
        HelperThreads own;
        (helpers_ != nullptr ? *helpers_ : own).RunTogether(writers);
        for (size_t i = 0; i < files_.size(); ++i)
            if (errors[i] != 0)
                return Failed(files_[i].path, errors[i]);
        for (size_t i = 0; i < files_.size(); ++i) {
            const std::wstring& path = files_[i].path;
            const Standing standing = StandingAt(path);
            if (standing == Standing::kFolder)
                return Failed(path, ERROR_ACCESS_DENIED);
            if (standing == Standing::kFile && !KeepAside(i))
                return Failed(path, GetLastError());
        }
        for (size_t i = 0; i < files_.size(); ++i) {
            if (!Place(i))
                return Failed(files_[i].path, GetLastError());
            placed_[i] = true;
        }
        done_ = true;
        OutputResult result;
        result.written = true;
        return result;
    }

private:
    // The earlier file at path i kept under a second name, or else moved there; false where it cannot
    // be replaced at all (a spreadsheet holds it open), before anything is.
    bool KeepAside(size_t i)
    {
        const std::wstring& path = files_[i].path;
        const std::wstring aside = path + kAside;
        UniqueHandle replaceable(CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                             nullptr, OPEN_EXISTING, 0, nullptr));
        if (!replaceable.IsValid())
            return false;
        replaceable.Reset();
        DeleteFileW(aside.c_str()); // one an ended run left behind
        if (CreateHardLinkW(aside.c_str(), path.c_str(), nullptr))
            aside_[i] = Aside::kLinked;
        else if (MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING))
            aside_[i] = Aside::kMoved;
        return aside_[i] != Aside::kNone;
    }

    // The new file i put in place of the earlier one.
    bool Place(size_t i)
    {
        const std::wstring& path = files_[i].path;
        const std::wstring part = path + kPart, aside = path + kAside;
        if (aside_[i] == Aside::kLinked) {
            // An earlier file open, as a browser has the page while it loads it, cannot be replaced; it is
            // tried again after such a load, and only then moved aside, which an open file allows.
            for (int attempt = 0; attempt < kReplaceAttempts; ++attempt) {
                if (attempt > 0)
                    Sleep(1);
                if (MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
                    return true;
                if (GetLastError() != ERROR_ACCESS_DENIED && GetLastError() != ERROR_SHARING_VIOLATION)
                    break;
            }
            DeleteFileW(aside.c_str());
            aside_[i] = Aside::kNone;
            if (!MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING))
                return false;
            aside_[i] = Aside::kMoved;
        }
        return MoveFileExW(part.c_str(), path.c_str(), 0) != 0;
    }

    static OutputResult Failed(const std::wstring& path, DWORD error)
    {
        OutputResult result;
        result.failedPath = path;
        result.error = error;
        return result;
    }

    const std::vector<OutputFile>& files_;
    HelperThreads* helpers_;
    // How the earlier file at each path is kept until the new ones are all in place.
    enum class Aside { kNone, kLinked, kMoved };
    std::vector<Aside> aside_;
    std::vector<bool> placed_;
    bool done_ = false;
};

} // namespace

OutputResult WriteFilesTogether(const std::vector<OutputFile>& files, HelperThreads* helpers)
{
    return Output(files, helpers).Write();
}

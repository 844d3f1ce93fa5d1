// GetModuleFileNameA gives no length up front, so the buffer grows until the
// whole path fits: a cut-off path would name some other directory.
#include "common/run_directory.h"

#include <windows.h>

namespace {

Text& StoredRunDirectory()
{
    // Never destroyed: a worker may still read it while the process exits.
    static Text* const directory = new Text;
    return *directory;
}

unsigned long ReadModulePath(char* buffer, unsigned long size)
{
    return GetModuleFileNameA(nullptr, buffer, size);
}

} // namespace

Text ReadWholePath(PathReader read)
{
    Text buffer(MAX_PATH, '\0');
    for (;;) {
        unsigned long length = read(&buffer[0], static_cast<unsigned long>(buffer.size()));
        if (length == 0)
            return Text();
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

Text DirectoryOfPath(const Text& path)
{
    size_t lastBackslash = Text::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(path[i]);
        if (byte == '\\')
            lastBackslash = i;
        else if (IsDBCSLeadByte(byte) && i + 1 < path.size())
            ++i;
    }
    if (lastBackslash == Text::npos)
        return Text();
    return path.substr(0, lastBackslash);
}

Text ExecutableDirectory()
{
    return DirectoryOfPath(ReadWholePath(ReadModulePath));
}

void InitRunDirectory()
{
    StoredRunDirectory() = ExecutableDirectory();
    SetCurrentDirectoryA(StoredRunDirectory().c_str());
}

Text GetRunDirectory()
{
    return StoredRunDirectory();
}

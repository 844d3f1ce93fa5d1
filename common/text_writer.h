// Text made a piece at a time into one buffer reserved once and handed on
// whenever it fills, so a page or an export of many MiB never stands whole in
// memory, and what is made is still in the processor's cache when it is
// handed on. Knows no platform.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

class TextWriter {
public:
    explicit TextWriter(size_t capacity);
    virtual ~TextWriter() = default;
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    void Append(std::string_view text);
    void Append(char c) { *Room(1) = c, ++used_; }
    // Room for at least bytes at the text's end, to be written into and then
    // kept up to where the writing ended with Commit.
    char* Room(size_t bytes)
    {
        if (capacity_ - used_ < bytes)
            MakeRoom(bytes);
        return buffer_.get() + used_;
    }
    void Commit(const char* end) { used_ = static_cast<size_t>(end - buffer_.get()); }
    // Hands on what is buffered: at the end of the text.
    void Flush();

protected:
    // The next bytes of the text, in order.
    virtual void Take(const char* data, size_t size) = 0;

private:
    void MakeRoom(size_t bytes);

    std::unique_ptr<char[]> buffer_;
    size_t capacity_, used_ = 0;
};

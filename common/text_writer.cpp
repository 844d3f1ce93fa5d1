#include "common/text_writer.h"

#include <cstring>

TextWriter::TextWriter(size_t capacity) : buffer_(new char[capacity]), capacity_(capacity) {}

void TextWriter::Append(std::string_view text)
{
    if (text.size() > capacity_) {
        // Longer than the buffer holds: handed on as it is, in its place in the text.
        Flush();
        Take(text.data(), text.size());
        return;
    }
    std::memcpy(Room(text.size()), text.data(), text.size());
    used_ += text.size();
}

void TextWriter::Flush()
{
    if (used_ != 0)
        Take(buffer_.get(), used_);
    used_ = 0;
}

void TextWriter::MakeRoom(size_t bytes)
{
    Flush();
    // Room asked for beyond the buffer (a row of an unusually long line name) makes it larger, once.
    if (bytes > capacity_) {
        buffer_.reset(new char[bytes]);
        capacity_ = bytes;
    }
}

// A series' buckets, kept in blocks of a fixed count: a list grows without
// moving what it holds or keeping room beyond its last block, and one list
// takes on another a block at a time, each freed as it is emptied, so a log
// read in parts never holds its buckets twice. Knows no platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

// One bucket: its probes, failures by kind and times.
struct Bucket {
    static constexpr int32_t kNone = INT32_MIN; // a percentile of no times
    int64_t start = 0;                          // seconds, as SecondsOf counts them
    int32_t probes = 0;
    int32_t failures[3] = {}; // by kind: kConnectFailed, kSendFailed, kReceiveFailed
    int32_t connectMedian = kNone, connect90 = kNone, receiveMedian = kNone, receive90 = kNone;
    int32_t Failed() const { return failures[0] + failures[1] + failures[2]; }
};

class BucketList {
public:
    // 20 KiB: what a series of a part keeps beyond its buckets at most.
    static constexpr size_t kBlock = 512;

    // Buckets by place, for the standard algorithms.
    template <typename List, typename Value>
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Bucket;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iterator() = default;
        Iterator(List* list, size_t at) : list_(list), at_(at) {}
        reference operator*() const { return (*list_)[at_]; }
        pointer operator->() const { return &(*list_)[at_]; }
        reference operator[](difference_type n) const { return (*list_)[at_ + n]; }
        Iterator& operator++() { return ++at_, *this; }
        Iterator& operator--() { return --at_, *this; }
        Iterator operator++(int) { return {list_, at_++}; }
        Iterator operator--(int) { return {list_, at_--}; }
        Iterator& operator+=(difference_type n) { return at_ += n, *this; }
        Iterator& operator-=(difference_type n) { return at_ -= n, *this; }
        Iterator operator+(difference_type n) const { return {list_, at_ + n}; }
        Iterator operator-(difference_type n) const { return {list_, at_ - n}; }
        friend Iterator operator+(difference_type n, const Iterator& i) { return i + n; }
        difference_type operator-(const Iterator& o) const { return static_cast<difference_type>(at_) - static_cast<difference_type>(o.at_); }
        bool operator==(const Iterator& o) const { return at_ == o.at_; }
        bool operator!=(const Iterator& o) const { return at_ != o.at_; }
        bool operator<(const Iterator& o) const { return at_ < o.at_; }
        bool operator>(const Iterator& o) const { return at_ > o.at_; }
        bool operator<=(const Iterator& o) const { return at_ <= o.at_; }
        bool operator>=(const Iterator& o) const { return at_ >= o.at_; }

    private:
        List* list_ = nullptr;
        size_t at_ = 0;
    };
    using iterator = Iterator<BucketList, Bucket>;
    using const_iterator = Iterator<const BucketList, const Bucket>;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Bucket& operator[](size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    const Bucket& operator[](size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    const Bucket& First() const { return (*this)[0]; }
    const Bucket& Last() const { return (*this)[size_ - 1]; }
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    void push_back(const Bucket& bucket)
    {
        if (size_ % kBlock == 0)
            blocks_.emplace_back(new Bucket[kBlock]);
        (*this)[size_++] = bucket;
    }
    // later's buckets after these, later left empty.
    void TakeAll(BucketList& later);
    // The first count kept, the blocks past them freed.
    void Shorten(size_t count);

private:
    // Every block is full but the last.
    std::vector<std::unique_ptr<Bucket[]>> blocks_;
    size_t size_ = 0;
};

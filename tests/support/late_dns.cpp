// Only what a resolver asks is understood: one question, class IN. A query for
// an IPv4 address gets one A record; any other type an empty answer.
#include "tests/support/late_dns.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned short kTypeA = 1;

// The answer to a query, or nothing for a datagram that is not one.
std::vector<char> AnswerTo(const char* query, int size, const char* address, bool& asksForA)
{
    asksForA = false;
    if (size < 12 || (query[2] & 0x80) != 0)
        return {};
    int at = 12;
    while (at < size && query[at] != 0)
        at += 1 + static_cast<unsigned char>(query[at]);
    const int questionEnd = at + 5; // the name's end, then type and class
    if (questionEnd > size)
        return {};
    asksForA = ((static_cast<unsigned char>(query[at + 1]) << 8) | static_cast<unsigned char>(query[at + 2])) == kTypeA;
    std::vector<char> answer(query, query + questionEnd);
    answer[2] = static_cast<char>(0x81 | (query[2] & 0x01)); // a response; recursion as asked
    answer[3] = static_cast<char>(0x80);                     // recursion available, no error
    answer[4] = 0, answer[5] = 1;                            // one question
    answer[6] = 0, answer[7] = asksForA ? 1 : 0;             // its answer
    std::memset(&answer[8], 0, 4);
    if (asksForA) {
        const unsigned long ip = inet_addr(address); // already in network order
        const char record[] = {'\xC0', 12, 0, 1, 0, 1, 0, 0, 0, 0, 0, 4};
        answer.insert(answer.end(), record, record + sizeof(record));
        const char* bytes = reinterpret_cast<const char*>(&ip);
        answer.insert(answer.end(), bytes, bytes + 4);
    }
    return answer;
}

} // namespace

LateDns::LateDns(int delayMs, std::vector<const char*> addresses) : delayMs_(delayMs), addresses_(std::move(addresses))
{
    UniqueSocket s(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(53);
    local.sin_addr.s_addr = inet_addr("127.0.0.1");
    if (!s.IsValid() || bind(s.Get(), reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0)
        return;
    socket_ = std::move(s);
    thread_ = std::thread([this] { Serve(); });
}

LateDns::~LateDns()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void LateDns::Serve()
{
    std::vector<Pending> pending;
    int aQueries = 0;
    while (!stop_) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(socket_.Get(), &readable);
        timeval tick = {0, 5000};
        if (select(0, &readable, nullptr, nullptr, &tick) < 0)
            return;
        if (FD_ISSET(socket_.Get(), &readable)) {
            char query[512];
            Pending p = {};
            int fromSize = sizeof(p.from);
            int size = recvfrom(socket_.Get(), query, sizeof(query), 0, reinterpret_cast<sockaddr*>(&p.from), &fromSize);
            bool asksForA = false;
            const size_t pick = std::min<size_t>(aQueries, addresses_.size() - 1);
            p.answer = AnswerTo(query, size, addresses_[pick], asksForA);
            if (!p.answer.empty()) {
                p.counted = asksForA;
                if (asksForA) {
                    ++aQueries;
                    ++queries_;
                }
                p.due = GetTickCount64() + delayMs_;
                pending.push_back(std::move(p));
            }
        }
        const ULONGLONG now = GetTickCount64();
        for (auto it = pending.begin(); it != pending.end();) {
            if (delayMs_ == kUntilReleased ? !released_ : now < it->due) {
                ++it;
                continue;
            }
            if (it->counted && answered_ == 0)
                beforeFirst_ = queries_.load();
            sendto(socket_.Get(), it->answer.data(), static_cast<int>(it->answer.size()), 0,
                   reinterpret_cast<const sockaddr*>(&it->from), sizeof(it->from));
            answered_ += it->counted;
            it = pending.erase(it);
        }
    }
}

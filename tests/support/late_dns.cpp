// Only what a resolver asks is understood: one question, class IN. A query for
// an IPv4 address of a test's name gets one A record; any other type an empty
// answer. Other programs in the sandbox ask too (a browser test beside this one
// looks up its own names at its start): their names get an empty answer at
// once and are not counted, so they neither steer nor slow the test's lookups.
#include "tests/support/late_dns.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr unsigned short kTypeA = 1;
// Every name a test looks up ends so (tests/hosts holds the ones it finds at once).
constexpr char kTestDomain[] = "\x07quorvex\x04test";

// Whether the name of a query, in its wire form from `start` to its end at `end`, is a test's.
bool IsTestName(const char* query, int start, int end)
{
    const int length = static_cast<int>(sizeof(kTestDomain) - 1);
    if (end - start < length)
        return false;
    for (int i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(query[end - length + i])) != static_cast<unsigned char>(kTestDomain[i]))
            return false;
    return true;
}

// The answer to a query, or nothing for a datagram that is not one.
std::vector<char> AnswerTo(const char* query, int size, const char* address, bool& asksForA, bool& ofTest)
{
    asksForA = ofTest = false;
    if (size < 12 || (query[2] & 0x80) != 0)
        return {};
    int at = 12;
    while (at < size && query[at] != 0)
        at += 1 + static_cast<unsigned char>(query[at]);
    const int questionEnd = at + 5; // the name's end, then type and class
    if (questionEnd > size)
        return {};
    ofTest = IsTestName(query, 12, at);
    asksForA = ((static_cast<unsigned char>(query[at + 1]) << 8) | static_cast<unsigned char>(query[at + 2])) == kTypeA && ofTest;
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
            bool asksForA = false, ofTest = false;
            const size_t pick = std::min<size_t>(aQueries, addresses_.size() - 1);
            p.answer = AnswerTo(query, size, addresses_[pick], asksForA, ofTest);
            p.foreign = !ofTest;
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
            if (!it->foreign && (delayMs_ == kUntilReleased ? !released_ : now < it->due)) {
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

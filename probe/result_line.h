// The four forms of a probe's result line, kept apart from the timing so the
// bytes can be checked without a network.
#pragma once

#include <cstdint>

#include "common/text.h"

Text ConnectFailedLine();
Text ConnectPart(int32_t connectMs);
Text SendFailedLine(const Text& connectPart);
Text ReceiveFailedLine(const Text& connectPart);
Text SuccessLine(const Text& connectPart, int32_t receiveMs, int32_t byteCount);

// A result line read back, as a report of the log reads it.
struct ResultFields {
    enum Kind { kConnectFailed, kSendFailed, kReceiveFailed, kSuccess } kind = kConnectFailed;
    int32_t connectMs = 0; // all but kConnectFailed
    int32_t receiveMs = 0; // kSuccess
    int32_t bytes = 0;     // kSuccess
};

// True when the text is exactly one of the four forms above, nothing before or after it.
bool ParseResultLine(std::string_view line, ResultFields& fields);

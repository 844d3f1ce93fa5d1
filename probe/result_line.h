// A probe's result line, written and read back by the same code, kept apart
// from the timing so the bytes can be checked without a network.
#pragma once

#include <cstdint>

#include "common/text.h"

// What one probe found: the step that failed, or the two times and the bytes.
struct ResultFields {
    enum Kind { kConnectFailed, kSendFailed, kReceiveFailed, kSuccess } kind = kConnectFailed;
    int32_t connectMs = 0; // all but kConnectFailed
    int32_t receiveMs = 0; // kSuccess
    int32_t bytes = 0;     // kSuccess
};

// The line of the four forms for kind: "连接失败", "连接延时:12ms   发送数据失败",
// "连接延时:12ms   接收数据失败", "连接延时:12ms   接收数据延时:31ms   接收数据长度:20480".
Text FormatResultLine(const ResultFields& fields);

// True when the text is exactly one of the four forms, nothing before or after it.
bool ParseResultLine(std::string_view line, ResultFields& fields);

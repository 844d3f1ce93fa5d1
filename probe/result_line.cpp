// Result lines carry no line end: the log box and the log file add their own.
#include "probe/result_line.h"

#include "common/program_texts.h"

Text ConnectFailedLine()
{
    return texts::kConnectFailed;
}

Text ConnectPart(int32_t connectMs)
{
    return texts::kConnectDelay + IntegerToText(connectMs) + texts::kMs;
}

Text SendFailedLine(const Text& connectPart)
{
    return connectPart + texts::kSendFailed;
}

Text ReceiveFailedLine(const Text& connectPart)
{
    return connectPart + texts::kReceiveFailed;
}

Text SuccessLine(const Text& connectPart, int32_t receiveMs, int32_t byteCount)
{
    return connectPart + texts::kReceiveDelay + IntegerToText(receiveMs) + texts::kReceiveLength +
           IntegerToText(byteCount);
}

bool ParseResultLine(std::string_view line, ResultFields& fields)
{
    static constexpr std::string_view kConnectFailed = texts::kConnectFailed, kSendFailed = texts::kSendFailed,
                                       kReceiveFailed = texts::kReceiveFailed;
    fields = ResultFields();
    if (line == kConnectFailed)
        return true;
    size_t at = 0;
    if (!TakeWord(line, at, texts::kConnectDelay) || !TakeInteger(line, at, fields.connectMs) ||
        !TakeWord(line, at, texts::kMs))
        return false;
    const std::string_view rest = line.substr(at);
    if (rest == kSendFailed || rest == kReceiveFailed) {
        fields.kind = rest == kSendFailed ? ResultFields::kSendFailed : ResultFields::kReceiveFailed;
        return true;
    }
    fields.kind = ResultFields::kSuccess;
    return TakeWord(line, at, texts::kReceiveDelay) && TakeInteger(line, at, fields.receiveMs) &&
           TakeWord(line, at, texts::kReceiveLength) && TakeInteger(line, at, fields.bytes) && at == line.size();
}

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
    TextCursor text(line);
    if (!TakeWord(text, texts::kConnectDelay) || !TakeInteger(text, fields.connectMs) || !TakeWord(text, texts::kMs))
        return false;
    const std::string_view rest = text.Rest();
    if (rest == kSendFailed || rest == kReceiveFailed) {
        fields.kind = rest == kSendFailed ? ResultFields::kSendFailed : ResultFields::kReceiveFailed;
        return true;
    }
    fields.kind = ResultFields::kSuccess;
    return TakeWord(text, texts::kReceiveDelay) && TakeInteger(text, fields.receiveMs) &&
           TakeWord(text, texts::kReceiveLength) && TakeInteger(text, fields.bytes) && text.Left() == 0;
}

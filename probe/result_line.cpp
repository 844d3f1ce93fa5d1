// Result lines carry no line end: the log box and the log file add their own.
#include "probe/result_line.h"

#include "common/program_texts.h"

Text FormatResultLine(const ResultFields& fields)
{
    if (fields.kind == ResultFields::kConnectFailed)
        return texts::kConnectFailed;
    Text line = texts::kConnectDelay + IntegerToText(fields.connectMs) + texts::kMs;
    switch (fields.kind) {
    case ResultFields::kSendFailed: return line + texts::kSendFailed;
    case ResultFields::kReceiveFailed: return line + texts::kReceiveFailed;
    default:
        return line + texts::kReceiveDelay + IntegerToText(fields.receiveMs) + texts::kReceiveLength +
               IntegerToText(fields.bytes);
    }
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

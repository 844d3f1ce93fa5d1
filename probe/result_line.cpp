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

namespace {

// What follows the connect time in the three forms that have one: the word
// after "ms" tells them apart at its first differing byte, which these
// compare a machine word at a time.
constexpr auto kToReceiveDelay = JoinWords(texts::kMs, texts::kReceiveDelay);
constexpr auto kSendFailedEnd = JoinWords(texts::kMs, texts::kSendFailed);
constexpr auto kReceiveFailedEnd = JoinWords(texts::kMs, texts::kReceiveFailed);

} // namespace

bool ParseResultLine(std::string_view line, ResultFields& fields)
{
    fields = ResultFields();
    TextCursor text(line);
    if (!TakeWord(text, texts::kConnectDelay))
        return line == std::string_view(texts::kConnectFailed);
    if (!TakeInteger(text, fields.connectMs))
        return false;
    if (TakeWord(text, kToReceiveDelay.bytes)) {
        fields.kind = ResultFields::kSuccess;
        return TakeInteger(text, fields.receiveMs) && TakeWord(text, texts::kReceiveLength) &&
               TakeInteger(text, fields.bytes) && text.Left() == 0;
    }
    if (TakeWord(text, kSendFailedEnd.bytes))
        fields.kind = ResultFields::kSendFailed;
    else if (TakeWord(text, kReceiveFailedEnd.bytes))
        fields.kind = ResultFields::kReceiveFailed;
    else
        return false;
    return text.Left() == 0;
}

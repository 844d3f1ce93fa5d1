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

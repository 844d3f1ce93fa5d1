// The fixed, browser-like page request every probe sends.
#pragma once

#include "common/text.h"

// Ten CR LF lines, the last one empty, with no terminating NUL on the wire.
const Text& ProbeRequest();

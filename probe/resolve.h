// Turns a host name into the dotted IPv4 text the probe's client takes.
#pragma once

#include "common/text.h"

// Four address bytes in network order, written as "a.b.c.d".
Text DottedIPv4Text(const unsigned char bytes[4]);

// The first IPv4 address the name service gives, or the empty text.
Text ResolveHostToIPv4Text(const Text& address);

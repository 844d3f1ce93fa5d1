// Makes count probes of an address, one after the other, and prints each
// result line as it stands (code page 936 bytes), one per line.
#include <winsock2.h>

#include <cstdio>
#include <cstdlib>

#include "common/network_session.h"
#include "probe/web_probe.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: probe_bench address count\n");
        return 2;
    }
    NetworkSession network(MAKEWORD(1, 0));
    for (int i = 0, count = atoi(argv[2]); i < count; ++i) {
        printf("%s\n", ProbeWebAccess(argv[1]).c_str());
        fflush(stdout);
    }
    return 0;
}

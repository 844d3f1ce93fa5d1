// Test entry: Windows Sockets is started for the whole test program, as the program itself does.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "common/network_session.h"

int main(int argc, char** argv)
{
    // Whoever started this through Wine learns that Wine did start it (scripts/wine-run).
    if (const char* mark = std::getenv("QV_START_MARK")) {
        if (FILE* file = std::fopen(mark, "w"))
            std::fclose(file);
    }
    NetworkSession network(MAKEWORD(2, 2));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

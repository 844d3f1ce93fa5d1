// Test entry: Windows Sockets is started for the whole test program, as the program itself does.
#include <winsock2.h>

#include <gtest/gtest.h>

#include "common/network_session.h"

int main(int argc, char** argv)
{
    NetworkSession network(MAKEWORD(2, 2));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

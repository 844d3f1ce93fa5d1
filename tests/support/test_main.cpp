// Test entry: Windows Sockets is started for the whole test program, as the program itself does.
#include <winsock2.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    WSACleanup();
    return result;
}

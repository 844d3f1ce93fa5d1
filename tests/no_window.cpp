// A Windows program that ends at once without ever showing a window: the
// end-to-end test must fail on it, and say why.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return 0;
}

// SendInput goes to whichever window has the focus, so SetUp waits until the
// main window is really in the foreground before a test starts typing.
#include "tests/support/window_fixture.h"

#include "app/application.h"
#include "app/main_window.h"
#include "common/run_directory.h"
#include "common/texts.h"
#include "tests/support/pump.h"

void MainWindowFixture::SetUp()
{
    InitRunDirectory();
    DeleteFileA(LogFilePath().c_str());
    ASSERT_TRUE(OpenApplication(GetModuleHandleA(nullptr)));
    window_ = MainWindowHandle();
    ASSERT_NE(window_, nullptr);
    SetForegroundWindow(window_);
    ASSERT_TRUE(PumpUntil([this] {
        return GetForegroundWindow() == window_ && GetFocus() == ControlHandle(kLogEdit);
    })) << "the main window never came to the foreground";
}

void MainWindowFixture::TearDown()
{
    if (IsWindow(window_))
        DestroyWindow(window_);
    PumpFor(0);
    MSG quit;
    while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    CloseApplication();
}

std::string MainWindowFixture::Text(HWND window)
{
    std::string text(GetWindowTextLengthA(window) + 1, '\0');
    text.resize(GetWindowTextA(window, &text[0], static_cast<int>(text.size())));
    return text;
}

std::string MainWindowFixture::LogFilePath()
{
    return GetRunDirectory() + texts::kLogFileName;
}

namespace {

INPUT Key(WORD key, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

} // namespace

void PressKey(WORD key, bool shift, bool control)
{
    INPUT inputs[6];
    UINT count = 0;
    if (control)
        inputs[count++] = Key(VK_CONTROL, false);
    if (shift)
        inputs[count++] = Key(VK_SHIFT, false);
    inputs[count++] = Key(key, false);
    inputs[count++] = Key(key, true);
    if (shift)
        inputs[count++] = Key(VK_SHIFT, true);
    if (control)
        inputs[count++] = Key(VK_CONTROL, true);
    SendInput(count, inputs, sizeof(INPUT));
    PumpFor(60);
}

void TypeKeys(const char* keys)
{
    for (const char* c = keys; *c; ++c) {
        if (*c == '-')
            PressKey(VK_OEM_MINUS);
        else if (*c >= 'a' && *c <= 'z')
            PressKey(static_cast<WORD>(*c - 'a' + 'A'));
        else
            PressKey(static_cast<WORD>(*c));
    }
}

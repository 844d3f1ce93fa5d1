// SendInput goes to whichever window has the focus, so SetUp waits until the
// main window is really in the foreground before a test starts typing.
#include "tests/support/window_fixture.h"

#include "app/window_text.h"
#include "common/program_texts.h"
#include "tests/support/pump.h"

ProgramUnderTest::ProgramUnderTest() : app_(nullptr, LogFilePath())
{
    DeleteFileA(LogFilePath().c_str());
    if (!app_.Open(GetModuleHandleA(nullptr)))
        return;
    SetPumpedApplication(&app_);
    window_ = app_.Window().Handle();
    SetForegroundWindow(window_);
    ready_ = PumpUntil([this] {
        return GetForegroundWindow() == window_ && GetFocus() == Control(kLogEdit);
    });
}

ProgramUnderTest::~ProgramUnderTest()
{
    SetPumpedApplication(nullptr);
    app_.Close();
    PumpFor(0);
    // A window closed by the test leaves its WM_QUIT for the loop that is not running here.
    MSG quit;
    while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

void MainWindowFixture::SetUp()
{
    program_ = std::make_unique<ProgramUnderTest>();
    window_ = program_->Window();
    ASSERT_TRUE(program_->Ready()) << "the main window never came to the foreground";
}

void MainWindowFixture::TearDown()
{
    program_.reset();
}

std::string MainWindowFixture::Text(HWND window)
{
    return ReadWindowText(window);
}

std::string LogFilePath()
{
    // A folder of this test program's own beside it, so that programs run side by side share no file.
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string folder = module;
    folder = folder.substr(0, folder.rfind('.')) + ".files";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + texts::kLogFileName;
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

void PressKey(WORD key, bool shift, bool control, bool alt)
{
    INPUT inputs[8];
    UINT count = 0;
    if (alt)
        inputs[count++] = Key(VK_MENU, false);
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
    if (alt)
        inputs[count++] = Key(VK_MENU, true);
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

// Opens the whole program in the test process, the window shown and in the
// foreground, and closes it again after the test; plus real keyboard input.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/application.h"
#include "app/controls.h"

// One opened program: a fresh log file, its window in the foreground with the
// focus in the log box, and the test's pump applying its keyboard rules.
// The log file of the test program's runs, in a folder of that program's own.
std::string LogFilePath();

class ProgramUnderTest {
public:
    ProgramUnderTest();
    ~ProgramUnderTest();
    ProgramUnderTest(const ProgramUnderTest&) = delete;
    ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

    // False when the window could not be opened or never came to the foreground.
    bool Ready() const { return ready_; }
    Application& App() { return app_; }
    HWND Window() { return window_; }
    HWND Control(Control control) { return app_.Window().ControlHandle(control); }

private:
    Application app_;
    HWND window_ = nullptr;
    bool ready_ = false;
};

class MainWindowFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static std::string Text(HWND window);
    HWND ControlHandle(Control control) { return program_->Control(control); }
    Application& App() { return program_->App(); }

    std::unique_ptr<ProgramUnderTest> program_;
    HWND window_ = nullptr;
};

// Real key presses through SendInput; the foreground window's focus gets them.
void PressKey(WORD key, bool shift = false, bool control = false, bool alt = false);
void TypeKeys(const char* keys);

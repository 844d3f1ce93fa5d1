// Opens the whole program in the test process, the window shown and in the
// foreground, and closes it again after the test; plus real keyboard input.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/controls.h"

class MainWindowFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static std::string Text(HWND window);
    static std::string LogFilePath();
    HWND window_ = nullptr;
};

// Real key presses through SendInput; the foreground window's focus gets them.
void PressKey(WORD key, bool shift = false, bool control = false);
void TypeKeys(const char* keys);

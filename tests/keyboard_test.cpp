// The window's keyboard rules as plain decisions, and the focus cycle derived from the control table.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "app/interval.h"
#include "app/keyboard.h"

TEST(KeyActionFor, DecidesTabEnterEscAndTheIntervalFilter)
{
    const struct {
        UINT message;
        WPARAM code;
        Control target;
        bool shift;
        KeyAction action;
    } cases[] = {
        {WM_KEYDOWN, VK_TAB, kLogEdit, false, KeyAction::kFocusNext},
        {WM_KEYDOWN, VK_TAB, kInterval, true, KeyAction::kFocusBack},
        {WM_KEYDOWN, VK_ESCAPE, kButton1, false, KeyAction::kClose},
        {WM_KEYDOWN, VK_ESCAPE, kControlCount, false, KeyAction::kClose},
        {WM_KEYDOWN, VK_RETURN, kLogEdit, false, KeyAction::kPass},
        {WM_KEYDOWN, VK_RETURN, kInterval, false, KeyAction::kDrop},
        {WM_KEYDOWN, VK_RETURN, kButton1, false, KeyAction::kDrop},
        {WM_KEYDOWN, 'A', kInterval, false, KeyAction::kPass},
        {WM_CHAR, 'a', kInterval, false, KeyAction::kDrop},
        {WM_CHAR, ' ', kInterval, false, KeyAction::kDrop},
        {WM_CHAR, '7', kInterval, false, KeyAction::kPass},
        {WM_CHAR, '-', kInterval, false, KeyAction::kPass},
        {WM_CHAR, 8, kInterval, false, KeyAction::kPass},   // Backspace
        {WM_CHAR, 22, kInterval, false, KeyAction::kPass},  // Ctrl+V
        {WM_CHAR, 'a', kLogEdit, false, KeyAction::kPass},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyActionFor(c.message, c.code, c.target, c.shift), c.action)
            << "message " << c.message << ", code " << c.code << ", control " << c.target;
}

TEST(KeyActionFor, TheIntervalBoxTakesOnlyDigitsAndMinusOfEveryTypedCode)
{
    // Every single-byte code: below 32 the control codes pass; from 32 on only
    // "-" and "0" to "9". Bytes from 128 on are the halves of double-byte characters.
    for (int code = 0; code <= 255; ++code) {
        const bool accepted = code < 32 || (code != 0 && std::strchr("-0123456789", code) != nullptr);
        EXPECT_EQ(IsAcceptedIntervalChar(code), accepted) << "code " << code;
        EXPECT_EQ(KeyActionFor(WM_CHAR, code, kInterval, false), accepted ? KeyAction::kPass : KeyAction::kDrop)
            << "code " << code;
    }
}

TEST(NextFocus, RunsLogBoxButtonIntervalAndWraps)
{
    auto all = [](Control) { return true; };
    const struct {
        Control from;
        bool backwards;
        Control to;
    } cases[] = {
        {kLogEdit, false, kButton1}, {kButton1, false, kInterval}, {kInterval, false, kLogEdit},
        {kLogEdit, true, kInterval}, {kInterval, true, kButton1},  {kButton1, true, kLogEdit},
        {kControlCount, false, kLogEdit}, {kControlCount, true, kInterval},
        {kAddress, false, kLogEdit}, // not a tab stop: as if none had the focus
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextFocus(c.from, c.backwards, all), c.to) << c.from << (c.backwards ? " back" : " on");

    // A control that cannot take the focus now (hidden, disabled) drops out of the cycle.
    EXPECT_EQ(NextFocus(kLogEdit, false, [](Control c) { return c != kButton1; }), kInterval);
    EXPECT_EQ(NextFocus(kLogEdit, false, [](Control) { return false; }), kControlCount);
}

// The program's one window: built hidden, its controls created, the created
// event run, then shown. The object is bound to its window the usual way (its
// pointer in the create parameters, kept in the window's user data from
// WM_NCCREATE on), and every message goes to one of its small handlers.
#pragma once

#include <windows.h>

#include <functional>

#include "app/controls.h"
#include "app/run_control.h"
#include "common/text.h"

constexpr int kMainWindowWidth = 380;
constexpr int kMainWindowHeight = 624;

class MainWindow {
public:
    // Runs once the controls exist and before the window is first shown.
    using CreatedHandler = std::function<void(MainWindow&)>;

    MainWindow(RunController& runs, CreatedHandler onCreated);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Builds and shows the window; false when it could not be created.
    bool Create(HINSTANCE instance);

    // Null once the window is destroyed.
    HWND Handle() const { return window_; }
    HWND ControlHandle(Control control) const { return controls_[control]; }
    Text GetControlText(Control control) const;
    void SetControlText(Control control, const Text& text);

    // The keyboard rules, applied in the message loop before a key message is
    // dispatched. True when the message was handled and must go no further.
    bool PreTranslate(const MSG& message);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnControlColour(HDC dc, HWND control);
    void OnCommand(WPARAM wParam);
    void OnActivate(bool active);
    void OnEndSession(bool ending);
    void OnDestroy();
    void MoveFocus(bool backwards);
    Control ControlOf(HWND handle) const;
    void SetIcons(HINSTANCE instance);
    void EnsureOuterSize();

    RunController& runs_;
    CreatedHandler onCreated_;
    HWND window_ = nullptr;
    HWND controls_[kControlCount] = {};
    HWND savedFocus_ = nullptr; // the control that had the focus when the window was deactivated
    HFONT font_ = nullptr;      // the window keeps the font it is given, as each control does
};

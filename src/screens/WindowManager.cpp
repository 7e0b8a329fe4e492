/*
 * Opens and closes popups in routines that set the animator's flag, wait for the animation and
 * raise the start and end callbacks. Opening hides the window on top before the new one joins the
 * stack. Closing takes the window off the stack at once and animates it afterwards, so during the
 * animation GetOpenWindow already answers with the one beneath, which is shown again at the end.
 */
#include "screens/WindowManager.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"

WindowManager* WindowManager::Instance = nullptr;

namespace {
// The comma operator drops OnReset's result and keeps true, so the registration runs as this
// constant is initialised.
const bool registered = (Engine::OnReset([] { WindowManager::Instance = nullptr; }), true);
}

void WindowManager::Awake() {
    if (!Instance) Instance = this;
}

void WindowManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void WindowManager::Raise(const std::vector<WindowEvent>& event, GameObject* window, const std::any& args) {
    // Works on a copy, so a handler may call SetWindowCallBack without disturbing the loop.
    auto handlers = event;
    for (auto& h : handlers)
        if (h) h(window, args);
}

void WindowManager::SetWindowCallBack(WindowEvent onOpenStart, WindowEvent onOpenEnd,
                                      WindowEvent onCloseStart, WindowEvent onCloseEnd) {
    // Each list is replaced, not added to; an empty callback is still stored, and Raise skips it.
    WindowOpenStart = {std::move(onOpenStart)};
    WindowOpenEnd = {std::move(onOpenEnd)};
    WindowCloseStart = {std::move(onCloseStart)};
    WindowCloseEnd = {std::move(onCloseEnd)};
}

void WindowManager::OpenWindow(GameObject* window, const std::any& args, bool bBG) {
    if (!window || GetOpenWindow() == window) return;
    StartRoutine(DoOpenWindow(window, args, bBG));
}

Routine WindowManager::DoOpenWindow(GameObject* window, std::any args, bool bBG) {
    // Must come before the push, while GetOpenWindow still names the old top.
    if (GameObject* top = GetOpenWindow()) top->SetActive(false);
    windows.push_back(window);
    window->SetActive(true);
    if (bBackGround && bBG) bBackGround->SetActive(true);
    Raise(WindowOpenStart, window, args);
    if (auto* animator = window->GetComponentInChildren<Animator>()) {
        animator->SetBool(is_open, true);
        co_await WaitSeconds(Time_Open);
        Raise(WindowOpenEnd, window, args);
    }
}

bool WindowManager::CloseWindow(const std::any& args) {
    if (windows.empty()) return false;
    GameObject* window = windows.back();
    windows.pop_back();
    StartRoutine(DoCloseWindow(window, args));
    return true;
}

bool WindowManager::CloseWindow(GameObject* window, const std::any& args) {
    // A window lower in the stack is refused and stays where it is.
    if (GetOpenWindow() != window || !window) return false;
    return CloseWindow(args);
}

void WindowManager::CloseWindowTimer(float time, const std::any& args) {
    StartRoutine(CloseAfter(time, args));
}

// args is taken by value because the caller's object may be gone after the wait. The window closed
// is whichever is on top when the time is up.
Routine WindowManager::CloseAfter(float time, std::any args) {
    co_await WaitSeconds(time);
    CloseWindow(args);
}

Routine WindowManager::DoCloseWindow(GameObject* window, std::any args) {
    Raise(WindowCloseStart, window, args);
    if (bBackGround && bBackGround->activeSelf()) bBackGround->SetActive(false);
    if (auto* animator = window->GetComponentInChildren<Animator>()) {
        animator->SetBool(is_open, false);
        co_await WaitSeconds(Time_Close);
        Raise(WindowCloseEnd, window, args);
    }
    window->SetActive(false);
    if (GameObject* top = GetOpenWindow()) {
        top->SetActive(true);
        if (bBackGround) bBackGround->SetActive(true);
    }
}

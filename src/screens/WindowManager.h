/*
 * Keeps the open popups in a vector whose last element is the current one, with the public calls
 * to open and close them. The private routines do the work that lasts several frames and take
 * their args by value, so nothing refers back to the caller across a wait. The callbacks receive
 * the window and the args given to the call that opened or closed it.
 */
#pragma once
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

// A stack of popup windows opened and closed through their animator's "is_open" parameter, with
// a shared dimming background. Driven by scene buttons.
class WindowManager : public Component {
public:
    using WindowEvent = std::function<void(GameObject* window, const std::any& args)>;

    static WindowManager* Instance;

    std::vector<GameObject*> windows;
    std::vector<WindowEvent> WindowOpenStart, WindowOpenEnd, WindowCloseStart, WindowCloseEnd;
    const std::string is_open = "is_open";
    // Seconds between clearing is_open and deactivating the window; a longer closing animation
    // would be cut off.
    float Time_Close = 0.3f;
    float Time_Open = 0.6f;
    // Optional: it is tested for null before each use.
    GameObject* bBackGround = nullptr;

    void OpenWindow(GameObject* window) { OpenWindow(window, {}, true); }
    void OpenWindow(GameObject* window, const std::any& args, bool bBG);
    bool CloseWindow() { return CloseWindow(std::any{}); }
    // A single argument is taken as the args, whatever its type; to name a window, pass both
    // arguments.
    bool CloseWindow(const std::any& args);
    bool CloseWindow(GameObject* window, const std::any& args);
    void CloseWindowTimer(float time, const std::any& args);
    GameObject* GetOpenWindow() const { return windows.empty() ? nullptr : windows.back(); }
    void SetWindowCallBack(WindowEvent onOpenStart, WindowEvent onOpenEnd, WindowEvent onCloseStart,
                           WindowEvent onCloseEnd);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine DoOpenWindow(GameObject* window, std::any args, bool bBG);
    Routine DoCloseWindow(GameObject* window, std::any args);
    Routine CloseAfter(float time, std::any args);
    static void Raise(const std::vector<WindowEvent>& event, GameObject* window, const std::any& args);
};

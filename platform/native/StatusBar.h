#pragma once
// The system's status bar and full-screen mode, and the safe area the app lays its screens out
// in. Main thread only.

#include "platform/engine/Math.h"

namespace korvan::native {

class IStatusBar {
public:
    virtual ~IStatusBar() = default;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // Content is laid out under a translucent bar.
    virtual void SetTranslucent(bool translucent) = 0;
    // Dark icons and text (for a light background) instead of light ones.
    virtual void SetDarkForeground(bool dark) = 0;
    // The dimmed, low-profile look of the bar.
    virtual void SetLowProfile(bool lowProfile) = 0;
    // The iOS bar's style and the animation of its showing and hiding, by the platform's numbers.
    virtual void SetIosStyle(int style) = 0;
    virtual void SetIosAnimation(int animation) = 0;
    // Pixels the bar covers at the top of the screen.
    virtual float Height() const = 0;
    // The engine's full-screen mode, in which the platform hides its bars itself.
    virtual bool FullScreen() const = 0;
    virtual void SetFullScreen(bool fullScreen) = 0;
};

// The desktop has no status bar: the settings are kept and the bar takes no room.
class DesktopStatusBar : public IStatusBar {
public:
    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }
    void SetTranslucent(bool translucent) override { translucent_ = translucent; }
    void SetDarkForeground(bool dark) override { dark_ = dark; }
    void SetLowProfile(bool lowProfile) override { lowProfile_ = lowProfile; }
    void SetIosStyle(int style) override { iosStyle_ = style; }
    void SetIosAnimation(int animation) override { iosAnimation_ = animation; }
    float Height() const override { return 0; }
    bool FullScreen() const override { return fullScreen_; }
    void SetFullScreen(bool fullScreen) override { fullScreen_ = fullScreen; }

    bool Translucent() const { return translucent_; }
    bool DarkForeground() const { return dark_; }
    bool LowProfile() const { return lowProfile_; }
    int IosStyle() const { return iosStyle_; }
    int IosAnimation() const { return iosAnimation_; }

private:
    bool visible_ = true;
    bool translucent_ = false;
    bool dark_ = false;
    bool lowProfile_ = false;
    int iosStyle_ = 0;
    int iosAnimation_ = 0;
    bool fullScreen_ = false;
};

// The platform's safe-area helper: the screen's safe area as the device reports it (notches and
// the home indicator left out, the status bar not), and the room a translucent status bar takes
// at the top, which the immersive-mode control keeps up to date.
class SafeArea {
public:
    // Screen pixels, origin bottom left.
    Rect ScreenSafeArea() const;
    float StatusBarHeight() const { return statusBarHeight_; }
    void SetStatusBarHeight(float height) { statusBarHeight_ = height < 0 ? 0 : height; }

private:
    float statusBarHeight_ = 0;
};

}  // namespace korvan::native

#pragma once
// What the app asks of the Android platform bridge. Bound only on Android; the desktop build
// has none.

#include <memory>

namespace korvan::app {

// Each call may fail (std::exception) as a bridge call can.
class IAndroidBridge {
public:
    virtual ~IAndroidBridge() = default;
    // android.os.Build$VERSION.SDK_INT
    virtual int SdkInt() = 0;
    // Whether the engine's player has a view.
    virtual bool HasPlayerView() = 0;
    // The height of the decor view of the soft-input dialog's window.
    virtual int SoftInputDialogHeight() = 0;
    // The height of the player view's visible display frame.
    virtual int VisibleDisplayFrameHeight() = 0;
};

class AndroidBridge {
public:
    // None unless bound.
    static IAndroidBridge* Get();
    static void Bind(std::shared_ptr<IAndroidBridge> bridge);
};

}  // namespace korvan::app

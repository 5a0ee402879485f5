#pragma once
// The screen density that physical sizes are converted with.

namespace korvan {

class IScreenDpiProvider {
public:
    virtual ~IScreenDpiProvider() = default;
    // Dots per inch, always > 0.
    virtual float GetScreenDpi() const = 0;
};

}  // namespace korvan

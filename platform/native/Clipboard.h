#pragma once
// The system clipboard's text. Main thread only.

#include <string>

namespace korvan::native {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

}  // namespace korvan::native

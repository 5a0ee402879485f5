#pragma once
// Marks spot records whose models use the runtime shader bundles: the space loader waits for the
// bundles before it loads such spots.

namespace korvan {

class ISpotResponseSupportsRuntimeShaders {
public:
    virtual ~ISpotResponseSupportsRuntimeShaders() = default;
};

}  // namespace korvan

#pragma once
// A texture whose pixels code can read, for the spots that inspect images.

#include <memory>
#include <stdexcept>

#include "platform/render/Texture.h"

namespace korvan {

class ReadableTexture2D {
public:
    // Fails with std::logic_error "texture must be readable!" for a texture that is not readable
    // (or none).
    explicit ReadableTexture2D(std::shared_ptr<render::Texture2D> texture) : texture_(std::move(texture)) {
        if (!texture_ || !texture_->IsReadable()) throw std::logic_error("texture must be readable!");
    }

    const std::shared_ptr<render::Texture2D>& Texture() const { return texture_; }
    operator const std::shared_ptr<render::Texture2D>&() const { return texture_; }

private:
    std::shared_ptr<render::Texture2D> texture_;
};

}  // namespace korvan

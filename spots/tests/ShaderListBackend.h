/*
 * Stands in for the backend in tests of code that asks for shaders. A test fills the list or sets
 * a failure, and LoadShaders looks at those fields when it is called, so the script can change
 * between calls. The language and token are not kept, and a space request ends without a value.
 */
#pragma once
// A backend that answers only the shader list: the scripted list, or the scripted failure.

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/rx/Creation.h"
#include "spots/assets/shaders/RuntimeShadersWithFileCache.h"

namespace korvan::testing {

class ShaderListBackend final : public IBackendService {
public:
    using Clock = std::chrono::system_clock;

    std::optional<std::string> LanguageCode() const override { return std::nullopt; }
    void SetLanguageCode(std::string_view) override {}
    std::optional<std::string> AccessToken() const override { return std::nullopt; }
    void SetAccessToken(std::string_view) override {}
    rx::Observable<SpaceResponse> LoadSpace(const Guid&, std::shared_ptr<IProtectedSpacePincodeInputProvider>) override {
        return rx::Empty<SpaceResponse>();
    }
    rx::Observable<ShadersResponse> LoadShaders(const std::optional<std::string>&) override {
        // Counted before the outcome is chosen, so failed calls count too.
        ++calls;
        if (failure) return rx::Throw<ShadersResponse>(std::runtime_error(*failure));
        return rx::Return(list);
    }

    // Replaces the former list but leaves a scripted failure in place, which LoadShaders prefers
    // to the list.
    void List(std::vector<std::pair<std::string, Clock::time_point>> items) {
        list.Items.clear();
        for (auto& [url, date] : items) list.Items.push_back({url, date});
    }

    ShadersResponse list;
    std::optional<std::string> failure;
    int calls = 0;
};

}  // namespace korvan::testing

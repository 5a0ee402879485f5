#pragma once
// Doubles and fixtures of the pincode tests: a scripted pincode provider and a server route that
// serves a protected space.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/pincodes/IProtectedSpacePincodeInputProvider.h"
#include "platform/rx/Creation.h"
#include "platform/testing/LoopbackServer.h"

namespace korvan::backendtests {

// Answers every question with what `answer` returns, and records the suggestions it was given.
class ScriptedPincodeProvider final : public IProtectedSpacePincodeInputProvider {
public:
    explicit ScriptedPincodeProvider(std::function<rx::Observable<ProtectedSpacePincodeInput>()> answer)
        : answer_(std::move(answer)) {}

    static std::shared_ptr<ScriptedPincodeProvider> Answering(std::string pincode, bool cachePincode) {
        return std::make_shared<ScriptedPincodeProvider>(
            [input = ProtectedSpacePincodeInput{std::move(pincode), cachePincode}] { return rx::Return(input); });
    }

    rx::Observable<ProtectedSpacePincodeInput> GetProtectedSpacePincodeInput(
        const std::optional<std::string>& cachedSpacePincode) override {
        suggestions.push_back(cachedSpacePincode);
        return answer_();
    }

    std::vector<std::optional<std::string>> suggestions;

private:
    std::function<rx::Observable<ProtectedSpacePincodeInput>()> answer_;
};

inline std::string SpaceJson(const std::string& uuid, const std::string& name) {
    return R"({"id":")" + uuid + R"(","name":")" + name + R"(","spotData":[]})";
}

// The space at /api/v2/Space/<uuid>: served only with the "pincode" header `pincode`; refused with
// the backend's 403 record otherwise.
inline void ServeProtectedSpace(korvan::testing::LoopbackServer& server, const std::string& uuid,
                                const std::string& pincode) {
    server.On("GET", "/api/v2/Space/" + uuid)
        .Handle([uuid, pincode](const korvan::testing::RecordedRequest& request, korvan::testing::LoopbackReply& reply) {
            if (request.Header("pincode") == pincode) {
                reply.Status = 200;
                reply.Body = SpaceJson(uuid, "Protected");
            } else {
                reply.Status = 403;
                reply.Body = R"({"status":403,"title":"Forbidden","detail":{"code":"SPCE0403"}})";
            }
            reply.ContentType = "application/json";
        });
}

}  // namespace korvan::backendtests

#pragma once
// Reads spot states declared as the base polymorphically, by their "type" number; never writes
// (states are written by their own class).
//
// An object without members reads as an empty UndefinedSpotState; one whose "type" is a
// registered number reads as that class; any other (no "type", an unregistered number) reads as
// an UndefinedSpotState keeping its "id", "open" and "type".

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/spots/SpotStateBase.h"
#include "platform/di/TypeName.h"
#include "platform/json/JsonConverter.h"

namespace korvan {

class SpotStatesJsonConverter final : public JsonConverter<std::shared_ptr<SpotStateBase>> {
public:
    // Registers the state classes of the spot types this build has.
    SpotStatesJsonConverter();

    // Maps the number a new TState (of an empty uuid) carries to TState. A number registered
    // twice fails with std::logic_error "{number} is already registered to {class}".
    template <typename TState>
    void Register() {
        Register(TState().Type, di::TypeName<TState>(), [] { return std::make_shared<TState>(); });
    }

    bool CanWrite() const override { return false; }
    std::shared_ptr<SpotStateBase> ReadValue(const nlohmann::json& json, const std::shared_ptr<SpotStateBase>& existing,
                                             const JsonMapper& mapper) const override;

private:
    struct Registration {
        std::string className;
        std::function<std::shared_ptr<SpotStateBase>()> create;
    };
    void Register(int type, std::string className, std::function<std::shared_ptr<SpotStateBase>()> create);

    std::map<int, Registration> types_;
};

}  // namespace korvan

#pragma once
// The spot state classes a build reads, by the "type" number each carries. Each spot type with a
// synchronised state registers its class here (the code spot through RegisterBlocksSpotStates);
// the spot types a program builds are gathered with their templates in SpotTemplates.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/spots/SpotStateBase.h"
#include "platform/di/TypeName.h"

namespace korvan {

class SpotStateTypes {
public:
    using Factory = std::function<std::shared_ptr<SpotStateBase>()>;

    // Maps the number a new TState (of an empty uuid) carries to TState. A number registered
    // twice fails with std::logic_error "{number} is already registered to {class}".
    template <typename TState>
    void Register() {
        Register(TState().Type, di::TypeName<TState>(), [] { return std::make_shared<TState>(); });
    }
    void Register(int type, std::string className, Factory create);

    // A new, empty state of the class registered to `type`; none when no class is.
    std::shared_ptr<SpotStateBase> Create(int type) const;

private:
    struct Registration {
        std::string className;
        Factory create;
    };
    std::map<int, Registration> types_;
};

}  // namespace korvan

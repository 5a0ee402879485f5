#pragma once
// Action records: what a spot does when it is tapped, when its portal is passed or when its tracked
// picture is found. Spot records build most of them from their button fields after reading; only
// the question comes whole from the space JSON. Plain values, shared by std::shared_ptr.

#include "platform/json/JsonRecord.h"

namespace korvan {

class ActionResponse : public JsonPolymorphic {
public:
    ~ActionResponse() override = default;

protected:
    ActionResponse() = default;
};

// Marks action records that need more than the space itself (offline copies refuse them).
class IHasExternalDependencies {
public:
    virtual ~IHasExternalDependencies() = default;
};

}  // namespace korvan

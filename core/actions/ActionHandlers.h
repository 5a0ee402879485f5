#pragma once
// The host application's handlers of the three space actions the runtime cannot run itself.

#include <functional>
#include <memory>
#include <string>

#include "core/data/QuestionActionResponse.h"
#include "platform/engine/Guid.h"

namespace korvan {

class ISpotModel;

class IOpenUrlActionHandler {
public:
    virtual ~IOpenUrlActionHandler() = default;
    virtual void HandleOpenUrlAction(const std::string& url) = 0;
};

class ISpaceSwitchActionHandler {
public:
    virtual ~ISpaceSwitchActionHandler() = default;
    virtual void HandleSwitchSpaceAction(const Guid& spaceUuid) = 0;
};

class IQuestionActionHandler {
public:
    virtual ~IQuestionActionHandler() = default;
    // `onAnswer` takes the answer the user chose.
    virtual void HandleQuestionAction(const std::shared_ptr<ISpotModel>& spot,
                                      const std::shared_ptr<QuestionActionResponse>& question,
                                      std::function<void(const QuestionActionResponse::Answer&)> onAnswer) = 0;
};

}  // namespace korvan

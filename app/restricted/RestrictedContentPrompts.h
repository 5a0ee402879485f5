#pragma once
// The native prompts of the restricted-content flows: texts are terms translated for alerts, the
// buttons are added in the stated order (the one iOS shows), and no prompt closes except by a
// button. Main thread.

#include <functional>
#include <optional>
#include <string>

namespace korvan::app::restricted {

struct PromptButton {
    std::string term;
    std::function<void()> action;  // may be empty
};

enum class ButtonOrder { NegativeFirst, PositiveFirst };

void ShowPrompt(const std::string& titleTerm, const std::string& messageTerm, PromptButton positive,
                std::optional<PromptButton> negative = std::nullopt, ButtonOrder order = ButtonOrder::NegativeFirst,
                std::function<void()> dismissed = {});

}  // namespace korvan::app::restricted

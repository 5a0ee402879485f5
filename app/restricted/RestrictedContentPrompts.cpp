/*
 * Builds a native alert with one or two buttons from localization terms and shows it, adding the
 * buttons in the order the caller chose.
 */
#include "app/restricted/RestrictedContentPrompts.h"

#include "app/l10n/LocalizationUtils.h"
#include "platform/native/Native.h"

namespace korvan::app::restricted {

void ShowPrompt(const std::string& titleTerm, const std::string& messageTerm, PromptButton positive,
                std::optional<PromptButton> negative, ButtonOrder order, std::function<void()> dismissed) {
    native::Alert alert;
    alert.Title = LocalizationUtils::LocalizeTermForAlert(titleTerm);
    alert.Message = LocalizationUtils::LocalizeTermForAlert(messageTerm);
    // The button's action is moved into the alert, so this helper may run just once per prompt;
    // each branch below calls it once.
    auto addPositive = [&] {
        alert.AddButton(native::AlertButtonRole::Positive, LocalizationUtils::LocalizeTermForAlert(positive.term),
                        std::move(positive.action));
    };
    auto addNegative = [&] {
        // Without a negative button this adds nothing, and the order makes no difference.
        if (negative)
            alert.AddButton(native::AlertButtonRole::Negative, LocalizationUtils::LocalizeTermForAlert(negative->term),
                            std::move(negative->action));
    };
    if (order == ButtonOrder::PositiveFirst) {
        addPositive();
        addNegative();
    } else {
        addNegative();
        addPositive();
    }
    alert.Dismissed = std::move(dismissed);
    native::Native::Alerts().Show(std::move(alert));
}

}  // namespace korvan::app::restricted

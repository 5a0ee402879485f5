/*
 * Turns terms and failures into what alerts and option sheets show. A failure arrives as an
 * exception_ptr, is sorted by rethrowing it, and becomes a word that callers build into a term,
 * which AlertTerm then translates. The sheet helpers tie a chosen index to its action and place
 * the dialog.
 */
#include "backend/controllers/ContentAlerts.h"

#include "backend/http/NoInternetConnectionException.h"
#include "backend/http/WebRequestErrorException.h"
#include "platform/engine/GameObject.h"
#include "platform/l10n/TermStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/rx/CancellationToken.h"

namespace korvan {

std::string AlertTerm(std::string_view term) {
    auto text = l10n::TermStore::Translate(term);
    return text ? std::move(*text) : std::string(term);
}

// The search resumes behind the inserted name, so a name that itself holds "{0}" cannot cause an
// endless loop. "{0}-Block-Confirm-Title" with "Space" gives "Space-Block-Confirm-Title".
std::string AlertTerm(std::string_view format, std::string_view typeName) {
    std::string term(format);
    for (auto at = term.find("{0}"); at != std::string::npos; at = term.find("{0}", at + typeName.size()))
        term.replace(at, 3, typeName);
    return AlertTerm(term);
}

// Rethrowing is how the type inside an exception_ptr is told apart. The null test must come first,
// because std::rethrow_exception requires a non-null pointer.
ContentFailureKind KindOfFailure(const std::exception_ptr& error) {
    if (!error) return ContentFailureKind::Other;
    try {
        std::rethrow_exception(error);
    } catch (const NoInternetConnectionException&) {
        return ContentFailureKind::NoInternet;
    } catch (const WebRequestErrorException&) {
        return ContentFailureKind::HttpError;
    } catch (...) {
        return ContentFailureKind::Other;
    }
}

const char* FailureKindWord(const std::exception_ptr& error) {
    switch (KindOfFailure(error)) {
        case ContentFailureKind::NoInternet:
            return "NoInternet";
        case ContentFailureKind::HttpError:
            return "HttpError";
        case ContentFailureKind::Other:
            break;
    }
    return "UnknownError";
}

bool IsCancellation(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

// An HTTP error whose status is None gives no text, so no number is shown for it; a 404 gives
// "404".
std::optional<std::string> HttpStatusText(const std::exception_ptr& error) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const WebRequestErrorException& failure) {
        if (failure.StatusCode() == HttpStatusCode::None) return std::nullopt;
        return std::to_string(static_cast<int>(failure.StatusCode()));
    } catch (...) {
        return std::nullopt;
    }
}

bool IsAlertValid(const native::Alert& alert) {
    return !alert.Title.empty() && !alert.Message.empty() && !alert.Buttons.empty();
}

std::vector<std::string> OptionsMenuItems::Texts() const {
    std::vector<std::string> texts;
    for (const auto& item : *items_) texts.push_back(item.first);
    return texts;
}

void OptionsMenuItems::ApplyTo(native::OptionsDialog& dialog) const {
    dialog.SetItems(Texts());
    // The callback shares ownership of the list, so the actions stay available after this object
    // is gone. An index outside the list and an entry with an empty action are both ignored.
    dialog.SetOnOptionChosen([items = items_](int index) {
        if (index < 0 || index >= static_cast<int>(items->size())) return;
        if (const auto& action = (*items)[static_cast<size_t>(index)].second) action();
    });
}

Guid OwnCompanyOf(const AppBackendUserModel& user) {
    auto profile = user.UserProfile.Value();
    return profile ? profile->CompanyId : Guid::Empty();
}

void AnchorAtSelectedElement(native::OptionsDialog& dialog) {
    auto* events = ui::EventSystem::Current();
    auto* selected = events ? events->CurrentSelected() : nullptr;
    if (!selected) return;
    if (auto rect = selected->GetComponent<ui::RectTransform>()) dialog.SetiPadScreenPosition(*rect);
}

}  // namespace korvan

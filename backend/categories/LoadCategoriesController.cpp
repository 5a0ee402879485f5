/*
 * Turns feed refresh signals into loads of the category list and writes the results to the user
 * model. Initialize builds one long-lived subscription, Load supplies the inner stream for it, and
 * Switch drops an inner stream that is still running when a newer one arrives. Load deals with its
 * own errors, by completing empty or by retrying, so a failed load does not end the outer
 * subscription.
 */
#include "backend/categories/LoadCategoriesController.h"

#include <limits>

#include "backend/http/NoInternetConnectionException.h"
#include "backend/http/WebRequestErrorException.h"
#include "platform/engine/Log.h"
#include "platform/rx/Combining.h"
#include "platform/rx/Creation.h"
#include "platform/rx/ErrorOperators.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/Operators.h"

namespace korvan {
namespace {

using CategoryList = AppBackendUserModel::CategoryList;

enum class FailureKind { NotFound, Transient, Final };

// Rethrows because the type of a stored exception can only be examined in a catch clause. For
// example, status 404 gives NotFound, 500 gives Transient, and an exception of an unrelated type
// gives Final.
FailureKind KindOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const WebRequestErrorException& failure) {
        return failure.StatusCode() == HttpStatusCode::NotFound ? FailureKind::NotFound : FailureKind::Transient;
    } catch (const NoInternetConnectionException&) {
        return FailureKind::Transient;
    } catch (...) {
        return FailureKind::Final;
    }
}

}  // namespace

LoadCategoriesController::LoadCategoriesController(std::shared_ptr<AppCommands> appCommands,
                                                   std::shared_ptr<AppBackendUserModel> userModel,
                                                   std::shared_ptr<IAppBackendService> backend)
    : appCommands_(std::move(appCommands)), userModel_(std::move(userModel)), backend_(std::move(backend)) {}

LoadCategoriesController::~LoadCategoriesController() { Dispose(); }

void LoadCategoriesController::Initialize() {
    auto userModel = userModel_;
    // Do stands before BatchFrame, so three signals within one frame empty the list three times
    // but start a single load.
    AddTo(appCommands_->ObserveRefreshFeeds()
              .Do([userModel](const rx::Unit&) { userModel->Categories.SetValue(std::nullopt); })
              .BatchFrame(0, rx::FramePhase::LateUpdate)
              .Select([this](const std::vector<rx::Unit>&) { return Load(); })
              .Switch()
              .Subscribe([userModel](const CategoryList& categories) { userModel->Categories.SetValue(categories); },
                         [](std::exception_ptr error) { Log::Exception(error); }),
          disposables_);
}

rx::Observable<CategoryList> LoadCategoriesController::Load() const {
    // Only the transient kinds reach the retry; the others end this load here.
    return backend_->LoadCategories()
        .Catch([](std::exception_ptr error) -> rx::Observable<CategoryList> {
            switch (KindOf(error)) {
                case FailureKind::NotFound:
                    // Completes without a value, so the subscriber writes nothing and the list
                    // stays as the refresh emptied it.
                    return rx::Empty<CategoryList>();
                case FailureKind::Transient:
                    // Passed on as an error because only an error makes Retry subscribe again; an
                    // empty completion would end the attempts.
                    return rx::Throw<CategoryList>(error);
                case FailureKind::Final:
                    break;
            }
            Log::Error("The categories could not be loaded: {}", Log::Describe(error));
            return rx::Empty<CategoryList>();
        })
        .Retry(std::numeric_limits<int>::max(), RetryDelaySeconds);
}

void LoadCategoriesController::Dispose() { disposables_.Dispose(); }

}  // namespace korvan

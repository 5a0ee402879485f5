#pragma once
// The page loader of the app's feeds: each feed kind to its backend endpoint. The personal kinds
// answer a signed-out user with an empty last page without asking the backend; a kind without an
// endpoint fails with std::logic_error naming the kind. Main thread.

#include <memory>

#include "backend/buckets/IFeedBucketPageLoader.h"
#include "backend/seams/AppBackendUserModel.h"
#include "backend/service/IAppBackendService.h"
#include "platform/di/Inject.h"

namespace korvan {

class DefaultFeedBucketPageLoader final : public IFeedBucketPageLoader {
public:
    using Interfaces = di::Interfaces<IFeedBucketPageLoader>;
    using Inject = di::Inject<IAppBackendService, AppBackendUserModel>;
    DefaultFeedBucketPageLoader(std::shared_ptr<IAppBackendService> backend,
                                std::shared_ptr<AppBackendUserModel> userModel);

    rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadPage(const std::shared_ptr<IFeedResponse>& response,
                                                                         int page) override;

private:
    std::shared_ptr<IAppBackendService> backend_;
    std::shared_ptr<AppBackendUserModel> userModel_;
};

}  // namespace korvan

/*
 * Gives tests of the app's REST client a service wired to the loopback server under "/api/v2", and
 * reads back the recorded requests by the same relative paths.
 */
#pragma once
// The app's REST client on the loopback server, with the pipeline of the backend tests.

#include <memory>

#include "backend/pincodes/BackendProtectedSpacePincodeHandler.h"
#include "backend/service/AppBackendService.h"
#include "backend/tests/http/BackendTestSupport.h"

namespace korvan::backendtests {

class AppServiceTest : public BackendTest {
protected:
    AppServiceTest() {
        appSettings_->ProductionUri = server_.Url("/api/v2");
        settings_->Requests().RetryInterval = 0.1f;
        manager_ = std::make_shared<ProtectedSpacePincodeInputProviderManager>();
        service_ = std::make_shared<AppBackendService>(
            api_, appSettings_,
            std::make_shared<BackendProtectedSpacePincodeHandler>(std::make_shared<EmptyProtectedSpacePincodeCache>(),
                                                                  manager_));
    }

    // Takes the path without the prefix: "/me" looks up "/api/v2/me".
    std::vector<RecordedRequest> Requests(const char* method, const std::string& path) {
        return server_.Requests(method, "/api/v2" + path);
    }

    // Initialized before the constructor body runs, so the address can be set on the same object
    // that the service then receives.
    std::shared_ptr<AppBackendSettings> appSettings_ = std::make_shared<AppBackendSettings>();
    std::shared_ptr<ProtectedSpacePincodeInputProviderManager> manager_;
    std::shared_ptr<AppBackendService> service_;
};

}  // namespace korvan::backendtests

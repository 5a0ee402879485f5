#pragma once
// The app shell's services on a stepped runtime, the loopback backend and the native fakes, as
// the restricted-content and page tests use them.

#include <memory>

#include "app/debug/AppDebugConsole.h"
#include "app/restricted/AppRestrictedContentController.h"
#include "app/tests/AppTestSupport.h"
#include "backend/tests/endpoints/EndpointSupport.h"
#include "platform/native/fakes/FakeNative.h"

namespace korvan::app::testsupport {

class ShellFixture : public backendtests::EndpointTest {
protected:
    void SignIn(std::shared_ptr<UserProfileResponse> profile) {
        user->IsLoggedIn.SetValue(true);
        user->UserProfile.SetValue(std::move(profile));
    }

    native::fakes::FakeNative fake;  // after the base's runtime, which it needs
    std::shared_ptr<AppCommands> commands = std::make_shared<AppCommands>(std::make_shared<AppDebugConsole>());
    std::shared_ptr<AppNavigation> navigation = std::make_shared<AppNavigation>();
    std::shared_ptr<AppBackendUserModel> user = std::make_shared<AppBackendUserModel>();
    std::shared_ptr<RecordingAnalyticsReporter> reporter = std::make_shared<RecordingAnalyticsReporter>();
    std::shared_ptr<AppRestrictedContentAnalytics> analytics = std::make_shared<AppRestrictedContentAnalytics>(reporter);
    std::shared_ptr<AppRestrictedContentIdentityVerifier> verifier =
        std::make_shared<AppRestrictedContentIdentityVerifier>(commands, user, analytics);
    std::shared_ptr<AppRestrictedContentController> restricted = std::make_shared<AppRestrictedContentController>(
        commands, navigation, user, std::static_pointer_cast<IAppBackendService>(service_), verifier, analytics);
};

}  // namespace korvan::app::testsupport

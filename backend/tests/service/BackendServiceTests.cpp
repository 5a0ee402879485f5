// The core backend service: shared headers, the space and shader calls, and the installer that
// binds the backend core.

#include <gmock/gmock.h>

#include "backend/http/KorvanBackendException.h"
#include "backend/pincodes/BackendProtectedSpacePincodeHandler.h"
#include "backend/pincodes/EncryptedFileSpacePincodeCache.h"
#include "backend/service/BackendInstaller.h"
#include "backend/service/BackendService.h"
#include "backend/service/ShadersPlatforms.h"
#include "backend/tests/http/BackendTestSupport.h"
#include "backend/tests/pincodes/PincodeTestSupport.h"
#include "core/json/LessPrecisionVector3JsonConverter.h"
#include "platform/di/DiContainer.h"

namespace korvan::backendtests {
namespace {

using ::testing::ElementsAre;

// Points a core service at the loopback server. The platform source is a parameter of NewService,
// so a test can build a second service that differs in that one respect.
class BackendServiceTest : public BackendTest {
protected:
    BackendServiceTest() {
        // Set before NewService hands settings_ to the service, so the address is in place from
        // the start.
        settings_->Uri = server_.Url("/api/v2");
        manager_ = std::make_shared<ProtectedSpacePincodeInputProviderManager>();
        service_ = NewService(RunningShaderPlatform());
    }

    // Each call makes its own pincode handler and cache, while the provider manager is shared with
    // the other services of the same test.
    std::shared_ptr<BackendService> NewService(ShaderPlatformSource platform) {
        auto handler = std::make_shared<BackendProtectedSpacePincodeHandler>(
            std::make_shared<EmptyProtectedSpacePincodeCache>(), manager_);
        return std::make_shared<BackendService>(api_, settings_, handler, std::move(platform));
    }

    std::shared_ptr<ProtectedSpacePincodeInputProviderManager> manager_;
    std::shared_ptr<BackendService> service_;
};

// Checks both directions of the two optional headers: set values are sent, and blank values remove
// the header instead of sending it empty.
TEST_F(BackendServiceTest, TokenAndLanguageComeAndGoWithTheirHeaders) {
    const Guid space = Guid::NewGuid();
    server_.On("GET", "/api/v2/Space/" + space.ToString()).Reply(200, SpaceJson(space.ToString(), "S"));
    EXPECT_EQ(service_->AccessToken(), std::nullopt);
    EXPECT_EQ(service_->LanguageCode(), std::nullopt);

    service_->SetAccessToken("tok-1");
    service_->SetLanguageCode("de");
    EXPECT_EQ(service_->AccessToken(), std::optional<std::string>("tok-1"));
    EXPECT_EQ(service_->LanguageCode(), std::optional<std::string>("de"));
    Await(service_->LoadSpace(space, nullptr));

    // Two spaces for the token and an empty string for the language both read back as nullopt, so
    // blank input is the way to clear a value.
    service_->SetAccessToken("  ");
    service_->SetLanguageCode("");
    EXPECT_EQ(service_->AccessToken(), std::nullopt);
    EXPECT_EQ(service_->LanguageCode(), std::nullopt);
    Await(service_->LoadSpace(space, nullptr));

    // The first load is awaited before the values are cleared, so requests[0] belongs to the set
    // values and requests[1] to the cleared ones.
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("Authorization"), std::optional<std::string>("Bearer tok-1"));
    EXPECT_EQ(requests[0].Header("accept-language"), std::optional<std::string>("de"));
    EXPECT_EQ(requests[0].Header("Content-Type"), std::optional<std::string>("application/json"));
    EXPECT_EQ(requests[0].Header("Accept"), std::optional<std::string>("text/json"));
    EXPECT_FALSE(requests[1].Header("Authorization").has_value());
    EXPECT_FALSE(requests[1].Header("accept-language").has_value());
}

TEST_F(BackendServiceTest, TheSpaceAddressUsesTheHyphenatedLowerCaseId) {
    // The id is given in braces, in upper case and without hyphens, so the test fails if the
    // input's spelling leaks into the address. "{6F1C2B9E0D4A..." has to arrive as
    // "6f1c2b9e-0d4a-...".
    const Guid space = Guid::Parse("{6F1C2B9E0D4A4C579A612F3E8B7D5C10}");
    server_.On("GET", "/api/v2/Space/6f1c2b9e-0d4a-4c57-9a61-2f3e8b7d5c10")
        .Reply(200, SpaceJson(space.ToString(), "Gallery"));
    auto outcome = Await(service_->LoadSpace(space, nullptr));
    ASSERT_EQ(outcome.values.size(), 1u) << outcome.ErrorText();
    EXPECT_EQ(outcome.values[0].Title, "Gallery");
    EXPECT_EQ(server_.Requests()[0].Target, "/api/v2/Space/6f1c2b9e-0d4a-4c57-9a61-2f3e8b7d5c10");
}

// Runs a load that needs a pincode beside one that doesn't. If the pincode were kept as a header
// shared by the whole service, it could slip into the other load's request or into a later call.
TEST_F(BackendServiceTest, ConcurrentLoadsNeverShareAPincode) {
    const Guid locked = Guid::NewGuid(), open = Guid::NewGuid();
    ServeProtectedSpace(server_, locked.ToString(), "1234");
    server_.On("GET", "/api/v2/Space/" + open.ToString()).Reply(200, SpaceJson(open.ToString(), "Open"));
    // Start is used instead of Await so that both loads are under way before RunUntil waits for
    // them; awaiting the first would remove the overlap the test is about.
    auto lockedLoad = Start(service_->LoadSpace(locked, ScriptedPincodeProvider::Answering("1234", false)));
    auto openLoad = Start(service_->LoadSpace(open, nullptr));
    ASSERT_TRUE(RunUntil([&] { return lockedLoad->Done() && openLoad->Done(); }));
    EXPECT_EQ(lockedLoad->values.size(), 1u) << lockedLoad->ErrorText();
    EXPECT_EQ(openLoad->values.size(), 1u) << openLoad->ErrorText();
    // Goes through every recorded request for the open space, so a repeated request would be
    // checked as well.
    for (const auto& request : server_.Requests("GET", "/api/v2/Space/" + open.ToString()))
        EXPECT_FALSE(request.Header("pincode").has_value());

    // Nor does any later call of the service carry one.
    server_.On("GET", "/api/v2/Shaders").Reply(200, R"({"shaders":[]})");
    Await(service_->LoadShaders(std::nullopt));
    EXPECT_FALSE(server_.Requests("GET", "/api/v2/Shaders")[0].Header("pincode").has_value());
}

// The argument of LoadShaders has no influence on the query: with nullopt and with "Android"
// alike, the platform comes from the source passed to the service's constructor.
TEST_F(BackendServiceTest, ShadersAreAskedForTheRunningPlatformWhateverTheArgument) {
    server_.On("GET", "/api/v2/Shaders").Reply(200, R"({"shaders":[{"url":"https://cdn/a.bundle"}]})");
    for (const auto& argument : {std::optional<std::string>(), std::optional<std::string>("Android")}) {
        auto outcome = Await(service_->LoadShaders(argument));
        ASSERT_EQ(outcome.values.size(), 1u) << outcome.ErrorText();
        EXPECT_EQ(outcome.values[0].Items.size(), 1u);
    }
    for (const auto& request : server_.Requests("GET", "/api/v2/Shaders")) {
        // "LinuxStandalone" is the name of both the Linux player and the Linux editor, so this
        // expectation relies on the tests running on one of those two platforms.
        EXPECT_EQ(request.Param("platform"), std::optional<std::string>("LinuxStandalone"));
        EXPECT_EQ(request.Param("engineVersion"), std::optional<std::string>(engine::Application::EngineVersion()));
    }
}

TEST_F(BackendServiceTest, APlatformWithoutShaderNameFailsAtOnce) {
    // This source yields no name, which stands for a running platform that has no shader bundle
    // name.
    auto service = NewService([] { return std::optional<std::string>(); });
    try {
        // Nothing subscribes to the result: the exception has to come out of the call itself, not
        // through the observable's error path. FAIL() returns from the test, so a missing throw
        // can't go on to the last check.
        service->LoadShaders(std::nullopt);
        FAIL() << "expected a failure";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(),
                     "'platform' cannot be null, please assign or install (or update) the com.korvan.shaders package");
    }
    // The platform is checked before anything is sent, so the server has seen no request.
    EXPECT_TRUE(server_.Requests().empty());
}

// Pins the exact strings sent as the "platform" parameter. Several platforms may share one name:
// the Mac editor uses the iOS bundles, and the Linux editor those of the Linux player.
TEST(ShadersPlatformsTest, NamesOfThePlatforms) {
    using engine::RuntimePlatform;
    const std::pair<RuntimePlatform, const char*> cases[] = {
        {RuntimePlatform::IPhonePlayer, "iOS"},           {RuntimePlatform::MacEditor, "iOS"},
        {RuntimePlatform::WindowsPlayer, "WindowsStandalone"}, {RuntimePlatform::Android, "Android"},
        {RuntimePlatform::WebGLPlayer, "WebGL"},          {RuntimePlatform::WindowsStoreArm, "WSAARM"},
        {RuntimePlatform::LinuxPlayer, "LinuxStandalone"}, {RuntimePlatform::LinuxEditor, "LinuxStandalone"},
    };
    for (const auto& [platform, name] : cases) EXPECT_EQ(ShadersPlatforms::FromRuntimePlatform(platform), name);
    try {
        // A platform without a mapping throws and names itself in the message, instead of falling
        // back to some default name.
        ShadersPlatforms::FromRuntimePlatform(RuntimePlatform::Other);
        FAIL() << "expected a failure";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "RuntimePlatform: 'Other' is not supported/implemented");
    }
}

// The container as the core installer leaves it for the backend installer.
class BackendInstallerTest : public BackendTest {
protected:
    // The provider manager is bound before the installer runs, and a null settings pointer leaves
    // the settings binding out. The container is returned with its roots unresolved, so a test can
    // still add bindings before it calls ResolveRoots.
    std::shared_ptr<di::DiContainer> Container(std::shared_ptr<BackendSettings> settings) {
        auto container = di::DiContainer::Create();
        container->Bind<IProtectedSpacePincodeInputProviderManager>().To<ProtectedSpacePincodeInputProviderManager>().AsSingle();
        // The binding is limited to injection into the installer, so the test's own
        // Resolve<BackendSettings>() checks what the installer binds for everyone else.
        if (settings) container->Bind<BackendSettings>().FromInstance(settings).WhenInjectedInto<BackendInstaller>();
        container->Install<BackendInstaller>();
        return container;
    }
};

// Resolves the pieces one by one and then makes a real load through them, because bindings that
// resolve singly may still be joined wrongly.
TEST_F(BackendInstallerTest, BindsAWorkingCoreWithTheGivenSettings) {
    auto settings = std::make_shared<BackendSettings>();
    settings->Uri = server_.Url("/api/v2");
    auto container = Container(settings);
    // A converter bound later still reaches the serializer.
    container->Bind<IJsonConverter>().To<LessPrecisionVector3JsonConverter>().AsSingle();
    container->ResolveRoots();
    container->Initialize();

    // Compares pointers: the container has to hand out the given settings object itself, not an
    // equal copy.
    EXPECT_EQ(container->Resolve<BackendSettings>(), settings);
    // The serializer holds the core converters plus the one bound above. The extra one counts only
    // because the serializer collects its converters after the installer has finished.
    EXPECT_EQ(container->Resolve<IJsonSerializer>()->Mapper().GetConverters().size(), CoreJsonConverters().size() + 1);
    EXPECT_NE(std::dynamic_pointer_cast<EncryptedFileSpacePincodeCache>(container->Resolve<IProtectedSpacePincodeCache>()),
              nullptr);

    const Guid space = Guid::NewGuid();
    server_.On("GET", "/api/v2/Space/" + space.ToString()).Reply(200, SpaceJson(space.ToString(), "Wired"));
    auto service = container->Resolve<IBackendService>();
    // The cast gives null for any other implementation, so this proves that the installer bound
    // its own service.
    ASSERT_NE(std::dynamic_pointer_cast<BackendService>(service), nullptr);
    auto outcome = Await(service->LoadSpace(space, nullptr));
    ASSERT_EQ(outcome.values.size(), 1u) << outcome.ErrorText();
    // The title arrives only if address, request pipeline and serializer all work together.
    EXPECT_EQ(outcome.values[0].Title, "Wired");
    container->Dispose();
}

// Covers a host that brings its own service and no settings: the installer has to leave the first
// alone and fill in the second.
TEST_F(BackendInstallerTest, KeepsTheDefaultsAndAServiceBoundBefore) {
    class HostService final : public IBackendService {
    public:
        std::optional<std::string> LanguageCode() const override { return std::nullopt; }
        void SetLanguageCode(std::string_view) override {}
        std::optional<std::string> AccessToken() const override { return std::nullopt; }
        void SetAccessToken(std::string_view) override {}
        rx::Observable<SpaceResponse> LoadSpace(const Guid&, std::shared_ptr<IProtectedSpacePincodeInputProvider>) override {
            return rx::Empty<SpaceResponse>();
        }
        rx::Observable<ShadersResponse> LoadShaders(const std::optional<std::string>&) override {
            return rx::Empty<ShadersResponse>();
        }
    };
    auto container = di::DiContainer::Create();
    auto host = std::make_shared<HostService>();
    // Bound before Install, since the installer can only respect a binding that exists when it
    // runs.
    container->Bind<IBackendService>().FromInstance(host);
    container->Bind<IProtectedSpacePincodeInputProviderManager>().To<ProtectedSpacePincodeInputProviderManager>().AsSingle();
    container->Install<BackendInstaller>();
    container->ResolveRoots();
    // The same pointer comes back, so the installer neither replaced the host's service nor added
    // a second one that would make the lookup ambiguous.
    EXPECT_EQ(container->Resolve<IBackendService>(), host);
    // No settings were bound, so the resolved ones must match a default-constructed
    // BackendSettings.
    EXPECT_EQ(container->Resolve<BackendSettings>()->Uri, BackendSettings().Uri);
    EXPECT_EQ(container->Resolve<BackendSettings>()->Requests().Retries, 3);
    container->Dispose();
}

}  // namespace
}  // namespace korvan::backendtests

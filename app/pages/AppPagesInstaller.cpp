/*
 * Fills a scene's container with what turns navigation entries into page views: the canvas holder,
 * two eager controllers and the factories built from the page templates. InstallBindings checks
 * the templates first and binds afterwards. The factory table is built when it is resolved; each
 * factory in it then instantiates its template under a child container that receives the entry as
 * an argument. On the instance's side, PageEntryInstaller binds that entry for the page's own
 * components. The factories hold the scene's container weakly and make no view once it is gone.
 */
#include "app/pages/AppPagesInstaller.h"

#include <stdexcept>
#include <string>

#include "app/pages/DetailPageVisits.h"
#include "platform/di/DiContainer.h"
#include "platform/di/GameObjectContext.h"
#include "platform/engine/Log.h"

namespace korvan::app {

// Kinds outside this list, Feed among them, may lack a template without being reported; pushing
// one then makes no view.
const std::vector<AppPages>& AppPagesSettings::Required() {
    static const std::vector<AppPages> required{
        AppPages::Detail,        AppPages::CodeSearch,
        AppPages::Company,       AppPages::QRScan,
        AppPages::Login,         AppPages::MySpaces,
        AppPages::MySpaceDetail, AppPages::DeepLinkedSpaceDetail,
        AppPages::WebView,       AppPages::Story,
        AppPages::UserStory,     AppPages::UpdateProfile,
        AppPages::UserDetail,    AppPages::NotificationsPermission,
        AppPages::SpaceRestrictedContentGate, AppPages::UserStoryRestrictedContentGate,
        AppPages::SpacePincode,  AppPages::NetworkHostedEventPincode,
    };
    return required;
}

std::vector<AppPages> AppPagesSettings::Missing() const {
    std::vector<AppPages> missing;
    for (AppPages page : Required()) {
        auto it = Templates.find(page);
        // A key holding a null template counts as missing, just like an absent key.
        if (it == Templates.end() || !it->second) missing.push_back(page);
    }
    return missing;
}

namespace {

// A new instance of `source` under its own child container of `container`, the argument passed to
// its installers; the instance's root object.
template <class Argument>
engine::Ref<engine::GameObject> Instantiate(di::DiContainer& container, const engine::Template& source, Argument argument) {
    di::InjectArguments arguments;
    arguments.AddAny(std::move(argument));
    // The template is instantiated inside the callback, under the transform handed to it. A null
    // context becomes a null view, which the views controller accepts.
    auto context = di::detail::InstantiateWithContext(
        container, source.Name(), [&](const engine::Ref<engine::Transform>& under) { return source.Instantiate(under); },
        nullptr, std::move(arguments));
    return context ? engine::Ref<engine::GameObject>(&context->GetGameObject()) : nullptr;
}

}  // namespace

// Construct must have run first, since it sets the entry bound here.
void PageEntryInstaller::InstallBindings() { Container().Bind<AppNavigationPage>().FromInstance(entry_); }

AppPagesInstaller::AppPagesInstaller(std::shared_ptr<const AppPagesSettings> settings,
                                     std::shared_ptr<const FeedPageSettings> feedSettings,
                                     engine::Ref<engine::Component> pageCanvas, std::shared_ptr<bool> missingReported)
    : settings_(std::move(settings)), feedSettings_(std::move(feedSettings)), pageCanvas_(std::move(pageCanvas)),
      missingReported_(std::move(missingReported)) {}

void AppPagesInstaller::InstallBindings() {
    if (!settings_) throw std::logic_error("AppPagesInstaller: no page settings");
    if (const auto missing = settings_->Missing(); !missing.empty()) {
        std::string names;
        for (AppPages page : missing) names += (names.empty() ? "" : ", ") + ToString(page);
        const std::string message = "AppPagesSettings is missing the required templates of: " + names;
        if (!missingReported_) throw std::logic_error(message);
        // The flag is set only when something is missing, so an installer with a full set leaves a
        // later one free to warn.
        if (!*missingReported_) Log::Warning("{}", message);
        *missingReported_ = true;
    }
    auto& container = Container();
    auto canvas = std::make_shared<AppPagesCanvas>();
    canvas->Rect = pageCanvas_;
    container.Bind<AppPagesCanvas>().FromInstance(canvas);
    // Both controllers work through subscriptions rather than calls from elsewhere, so they are
    // created eagerly; a lazy one would do nothing until something asked for it.
    container.Bind<AppPagesViewsController>().AsSingle().NonLazy();
    container.Bind<AppDetailPageVisitsController>().AsSingle().NonLazy();
    container.Bind<AppPageFactories>()
        .FromMethod([settings = settings_](di::InjectContext& context) {
            auto factories = std::make_shared<AppPageFactories>();
            // The container keeps the table, so a strong pointer inside the table's factories
            // would form a cycle and keep the container alive.
            std::weak_ptr<di::DiContainer> scene = context.ContainerPtr();
            for (const auto& item : settings->Templates) {
                const AppPages page = item.first;
                const auto& source = item.second;
                // Feed and Category go through the separate feed factory, which needs
                // FeedPageFactoryArgs instead of a bare entry.
                if (!source || page == AppPages::Feed || page == AppPages::Category) continue;
                // Capturing `source` by value copies the shared pointer, so the factory keeps its
                // template alive.
                factories->Pages[page] = [scene, source](const AppNavigationPagePtr& entry) -> engine::Ref<engine::GameObject> {
                    auto container = scene.lock();
                    return container ? Instantiate(*container, *source, entry) : nullptr;
                };
            }
            // This type is bound only further down, which works because this method runs on
            // resolve and not while installing.
            factories->Feed = context.Resolve<CustomFeedPageFactory>();
            return factories;
        })
        .AsSingle();
    InstallCustomFeedPageFactory();
}

void AppPagesInstaller::InstallCustomFeedPageFactory() {
    Container()
        .Bind<CustomFeedPageFactory>()
        .FromMethod([settings = settings_, feedSettings = feedSettings_](di::InjectContext& context) {
            std::weak_ptr<di::DiContainer> scene = context.ContainerPtr();
            auto it = settings->Templates.find(AppPages::Feed);
            // A missing feed template is carried along as null and turned into a null view on each
            // call.
            std::shared_ptr<const engine::Template> feedTemplate = it == settings->Templates.end() ? nullptr : it->second;
            return std::make_shared<CustomFeedPageFactory>(
                feedSettings, [scene, feedTemplate](const FeedPageFactoryArgs& args) -> engine::Ref<engine::GameObject> {
                    auto container = scene.lock();
                    if (!container || !feedTemplate) return nullptr;
                    // The arguments belong to the caller's frame; the shared copy can be injected
                    // and outlives the call.
                    return Instantiate(*container, *feedTemplate, std::make_shared<FeedPageFactoryArgs>(args));
                });
        })
        .AsCached();
}

}  // namespace korvan::app

#pragma once
// Turns page-stack entries into views: for every entry added (and, at start, every entry already
// on the stack, bottom first) the page's factory makes a view, which is placed full-screen on the
// scene's page canvas. From then on the view manages itself through its AppPageCanvas; nothing
// here destroys views. One per scene container; main thread. Views are made synchronously inside
// the stack's addition notification, so a view exists before the push returns.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "backend/seams/AppNavigation.h"
#include "backend/records/FeedTypes.h"
#include "backend/records/IFeedResponse.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan::ui {
class RectTransform;
}

namespace korvan::app {

// Makes the view of one entry of its page kind; may return none.
using PageViewFactory = std::function<engine::Ref<engine::GameObject>(const AppNavigationPagePtr& entry)>;

// What the feed page's factory is given: the entry and the feed's templates (either may be empty;
// the feed page then uses its default feed settings).
struct FeedPageFactoryArgs {
    std::shared_ptr<TypedAppNavigationPage<std::shared_ptr<IFeedResponse>>> Page;
    std::shared_ptr<const engine::Template> BucketTemplate;
    std::vector<std::shared_ptr<const engine::Template>> CardTemplates;
};
using FeedPageViewFactory = std::function<engine::Ref<engine::GameObject>(const FeedPageFactoryArgs& args)>;

// The templates of one kind of feed.
struct FeedBucketsSettings {
    FeedTypes FeedType = FeedTypes::Unknown;
    std::shared_ptr<const engine::Template> BucketTemplate;
    std::vector<std::shared_ptr<const engine::Template>> CardTemplates;
};

struct FeedPageSettings {
    FeedBucketsSettings DefaultFeed;
    std::vector<FeedBucketsSettings> CustomFeeds;
};

// The feed page's factory: a feed with custom templates gets them (the last matching entry wins);
// category pages and other feeds reach the default factory with empty templates.
class CustomFeedPageFactory {
public:
    CustomFeedPageFactory(std::shared_ptr<const FeedPageSettings> settings, FeedPageViewFactory defaultFactory)
        : settings_(std::move(settings)), default_(std::move(defaultFactory)) {}
    engine::Ref<engine::GameObject> Create(FeedPageFactoryArgs args) const;

private:
    std::shared_ptr<const FeedPageSettings> settings_;
    FeedPageViewFactory default_;
};

// The factories of one scene, by page kind; a kind without one makes no view.
struct AppPageFactories {
    std::map<AppPages, PageViewFactory> Pages;
    std::shared_ptr<CustomFeedPageFactory> Feed;
};

// The scene's page canvas, under which views are placed.
struct AppPagesCanvas {
    engine::Ref<engine::Component> Rect;  // a ui::RectTransform
};

class AppPagesViewsController final : public di::IInitializable, public IDisposable {
public:
    using Inject = di::Inject<AppPagesCanvas, AppNavigation, AppPageFactories>;
    AppPagesViewsController(std::shared_ptr<AppPagesCanvas> mainCanvas, std::shared_ptr<AppNavigation> navigation,
                            std::shared_ptr<AppPageFactories> factories);

    void Initialize() override;
    void Dispose() override;

    // Makes and places the view of one added entry; logs "Failed to process page {0}" for an
    // entry of the wrong form or an unknown kind (the entry stays on the stack).
    void OnPageAddedToNavigationStack(int index, const AppNavigationPagePtr& entry);

private:
    engine::Ref<engine::GameObject> CreateView(const AppNavigationPagePtr& entry);
    void Place(const engine::Ref<engine::GameObject>& view);

    std::shared_ptr<AppPagesCanvas> mainCanvas_;
    std::shared_ptr<AppNavigation> navigation_;
    std::shared_ptr<AppPageFactories> factories_;
    CompositeDisposable disposables_;
};

}  // namespace korvan::app

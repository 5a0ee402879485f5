// The viewer, editor and heatmaps start flows on the real page stack and engine scenes, with
// stand-in scenes that record what their containers were given, and fakes of the AR readiness and
// the offline downloads.

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "app/debug/AppDebugConsole.h"
#include "app/flows/StartAREditorOrHeatmapFlowController.h"
#include "app/flows/StartViewerController.h"
#include "app/l10n/LocalizationUtils.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/native/fakes/FakeNative.h"
#include "platform/rx/Subject.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::app {
namespace {

using Behaviours = StartViewerParams::DownloadedSpaceBehaviours;
using SceneTypes = StartAREditorOrHeatmapFlowController::SceneTypes;

// Keeps the callbacks instead of answering, so a test decides when the answer comes and can look
// at the state in between.
class FakeArReadiness final : public IArReadiness {
public:
    // The token is kept with the callbacks, so that a test can see whether the flow has withdrawn
    // its question.
    struct Ask {
        std::function<void()> ready, cancel;
        CancellationToken token;
    };
    bool IsArReady() override { return ready; }
    void MakeArReady(std::function<void()> onReady, std::function<void()> onCancel, CancellationToken cancel) override {
        asks.push_back({std::move(onReady), std::move(onCancel), std::move(cancel)});
    }
    ArStateKinds ArState() override { return state; }
    DisposablePtr WhenArStateKnown(std::function<void(ArStateKinds)> known) override {
        waits.push_back(std::move(known));
        // Disposing this does not take the callback out of `waits`; the list only shrinks when a
        // test clears it.
        return Disposable::Empty();
    }
    // Answers the oldest open ask, as the checker would unless it was cancelled.
    void Answer(bool readyNow) {
        // A failed assertion leaves only this function; the test that called it goes on.
        ASSERT_FALSE(asks.empty());
        // Copied and removed before the callback runs, since the callback may ask again and so
        // change the list under a reference.
        auto ask = asks.front();
        asks.erase(asks.begin());
        // A cancelled ask is used up without calling either side.
        if (ask.token.IsCancellationRequested()) return;
        readyNow ? ask.ready() : ask.cancel();
    }

    // By default AR is ready and its state known, so a test sets only what differs.
    bool ready = true;
    ArStateKinds state = ArStateKinds::Known;
    std::vector<Ask> asks;
    std::vector<std::function<void(ArStateKinds)>> waits;
};

// Gives each call a subject of its own, at the same index as the call, so that waiting requests
// can be answered separately and in any order.
class FakeDownloads final : public IDownloadedSpaceProvider {
public:
    rx::Observable<std::shared_ptr<SpaceResponse>> GetSpaceForViewer(const Guid& uuid, bool disableUserInput) override {
        calls.push_back({uuid, disableUserInput});
        // The vector may move its subjects when it grows. The test with two waiting requests
        // relies on the first one's subscribers staying attached through that.
        return answers.emplace_back();
    }
    std::vector<std::pair<Guid, bool>> calls;
    std::vector<rx::Subject<std::shared_ptr<SpaceResponse>>> answers;
};

// What a stand-in scene's container held, seen by the request's extra bindings (before the scene's
// own bindings) and by the scene's installer (after all of them).
struct SceneRecord {
    std::string scene;
    // Tells whether `kind` means anything; without a binding that field just keeps its initial
    // value.
    bool kindBound = false;
    ViewerTypes kind = ViewerTypes::ThreeD;
    std::shared_ptr<SpaceCardResponse> card;
    // Separate from the record because a null record can be bound: "bound, but nothing downloaded"
    // differs from "not bound".
    bool downloadBound = false;
    std::shared_ptr<SpaceResponse> download;
    bool extraSeen = false;
};

// The scene's side gets a read-only view of the kind, while a test writes the property directly to
// play a switch inside the viewer.
class StandInViewerModel final : public IViewerTypeModel {
public:
    explicit StandInViewerModel(ViewerTypes start) : type(start) {}
    rx::ReadOnlyReactiveProperty<ViewerTypes> ViewerType() const override { return type.AsReadOnly(); }
    rx::ReactiveProperty<ViewerTypes> type;
};

// One installer serves a scene for the whole test. Each load adds a record to the fixture's list
// and, for the viewer, replaces `model`.
class RecordingInstaller final : public di::Installer {
public:
    RecordingInstaller(std::string scene, std::vector<SceneRecord>& records) : scene_(std::move(scene)), records_(records) {}
    void InstallBindings() override {
        auto& c = Container();
        SceneRecord r;
        r.scene = scene_;
        r.kindBound = c.HasBinding<ViewerTypes>();
        // Read only when bound, as the result is dereferenced at once.
        if (r.kindBound) r.kind = *c.Resolve<ViewerTypes>();
        r.card = c.TryResolve<SpaceCardResponse>();
        r.downloadBound = c.HasBinding<SpaceResponse>(DownloadedSpaceBindingId);
        if (r.downloadBound) r.download = c.ResolveId<SpaceResponse>(DownloadedSpaceBindingId);
        r.extraSeen = c.HasBinding<std::string>("extra");
        records_.push_back(r);
        // Only the viewer's scene is given a kind. Its model starts from that kind, as the real
        // one would have to for the first value to agree with the request.
        if (r.kindBound) {
            model = std::make_shared<StandInViewerModel>(r.kind);
            c.Bind<IViewerTypeModel>().FromInstance(std::static_pointer_cast<IViewerTypeModel>(model));
        }
    }
    std::shared_ptr<StandInViewerModel> model;

private:
    std::string scene_;
    std::vector<SceneRecord>& records_;
};

// A fresh id each time, so two cards made here don't meet in the repository.
std::shared_ptr<SpaceCardResponse> Card(bool requiredAnchor = false) {
    auto card = std::make_shared<SpaceCardResponse>(Guid::NewGuid());
    card->HasRequiredAnchor = requiredAnchor;
    return card;
}

class StartFlowsTest : public ::testing::Test {
protected:
    StartFlowsTest() {
        // The preferences are static and would otherwise carry the last viewer kind over from an
        // earlier test.
        engine::PlayerPrefs::DeleteAll();
        for (auto* name : {StartViewerController::ViewerBaseScene, StartAREditorOrHeatmapFlowController::EditorScene,
                           StartAREditorOrHeatmapFlowController::HeatmapsScene}) {
            auto installer = std::make_shared<RecordingInstaller>(name, records);
            installers[name] = installer;
            // The scenes have to be known to the build before a flow asks for them. The members,
            // the runtime among them, already exist when this body runs.
            SceneContainerLoader::AddToBuild(name, {installer});
        }
    }
    ~StartFlowsTest() override {
        // Both controllers are disposed while the navigation, the scenes and the runtime they work
        // on are still there.
        editor->Dispose();
        viewer->Dispose();
    }

    // A request whose extra bindings note what the scene's container held before them.
    StartViewerParams Request(std::shared_ptr<SpaceCardResponse> card, Behaviours behaviour = Behaviours::DontAllow) {
        // The behaviour defaults to DontAllow, so a test that doesn't care about downloads gets no
        // downloads check to answer.
        StartViewerParams params(std::move(card));
        params.DownloadedSpaceBehaviour = behaviour;
        params.ExtraSceneBindings = [this](di::DiContainer& c) {
            // Looked up before the caller's own binding is added; what is already there at this
            // point was bound by the flow.
            extraCalls.push_back({c.HasBinding<ViewerTypes>(), c.HasBinding<SpaceCardResponse>(),
                                  c.HasBinding<SpaceResponse>(DownloadedSpaceBindingId)});
            // The installer looks for this id, which shows that the caller's bindings are in place
            // before the scene's own.
            c.Bind<std::string>().WithId("extra").FromInstance(std::string("from the caller"));
        };
        return params;
    }
    bool Loaded(const char* scene) { return engine::SceneManager::GetSceneByName(scene).IsLoaded(); }
    bool InStack(const AppNavigationPagePtr& page) { return navigation->CheckInStack(page); }
    // A loaded scene is not the end of the start, as the loading page may still cover it. The wait
    // is bounded, so the result has to be checked by the caller.
    bool UntilLoaded(const char* scene) {
        return runtime.RunUntil([&] { return Loaded(scene) && !InStack(viewer->LoadingPage()); }, 20);
    }
    AppPages Top() { return navigation->TopPage() ? navigation->TopPage()->Page() : AppPages::Home; }  // Home: empty

    // The order of these members matters: each is built from those above it, the two controllers
    // last, and destroyed the other way round. The runtime and the fakes therefore outlive
    // everything that uses them.
    testing::TestRuntime runtime;
    native::fakes::FakeNative fake;
    // Declared before the installers, which hold a reference to it.
    std::vector<SceneRecord> records;
    struct ExtraCall {
        bool kind, card, download;
    };
    std::vector<ExtraCall> extraCalls;
    std::map<std::string, std::shared_ptr<RecordingInstaller>> installers;
    std::shared_ptr<di::DiContainer> project = di::DiContainer::Create();
    std::shared_ptr<AppCommands> commands = std::make_shared<AppCommands>(std::make_shared<AppDebugConsole>());
    std::shared_ptr<AppNavigation> navigation = std::make_shared<AppNavigation>();
    std::shared_ptr<FakeArReadiness> ar = std::make_shared<FakeArReadiness>();
    // Both flows share this model, so either of them can raise the loading flag and set the card
    // that the tests watch.
    std::shared_ptr<SpaceLoadingPageModel> loading = std::make_shared<SpaceLoadingPageModel>();
    std::shared_ptr<FakeDownloads> downloads = std::make_shared<FakeDownloads>();
    std::shared_ptr<FeedCardsRepository> cards = std::make_shared<FeedCardsRepository>();
    std::shared_ptr<SceneContainerLoader> loader = std::make_shared<SceneContainerLoader>(project);
    std::shared_ptr<StartViewerController> viewer =
        std::make_shared<StartViewerController>(commands, navigation, ar, loading, downloads, cards, loader);
    std::shared_ptr<StartAREditorOrHeatmapFlowController> editor =
        std::make_shared<StartAREditorOrHeatmapFlowController>(commands, navigation, ar, loading, cards, loader);
};

// AR is stored as 0. A stored 0 leads to AR only when AR is ready, while a required anchor leads
// there whatever is stored and whether AR is ready or not.
TEST_F(StartFlowsTest, TheViewerKindFollowsTheAnchorTheLastKindAndArReadiness) {
    struct Case {
        const char* name;
        bool requiredAnchor;
        std::optional<int> stored;
        bool arReady;
        ViewerTypes kind;
    } cases[] = {
        {"nothing stored opens in 3D", false, std::nullopt, true, ViewerTypes::ThreeD},
        {"last used AR, AR ready", false, 0, true, ViewerTypes::AR},
        {"last used AR, no camera permission: 3D without a prompt", false, 0, false, ViewerTypes::ThreeD},
        {"a required anchor asks for AR even when not ready", true, 1, false, ViewerTypes::AR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before may have stored its kind, which would decide this one.
        engine::PlayerPrefs::DeleteAll();
        if (c.stored) engine::PlayerPrefs::SetInt(StartViewerController::ViewerTypeKey, *c.stored);
        ar->ready = c.arReady;
        records.clear();
        commands->StartViewer.Execute(Request(Card(c.requiredAnchor)));
        // Readiness is asked for whenever the viewer is to open in AR, even if AR is ready
        // already. The third row falls back to 3D, so no question and no prompt may appear.
        EXPECT_EQ(ar->asks.size(), c.kind == ViewerTypes::AR ? 1u : 0u);
        if (!ar->asks.empty()) {
            EXPECT_FALSE(InStack(viewer->ViewerPage())) << "the viewer waits for AR readiness";
            ar->Answer(true);
        }
        ASSERT_TRUE(UntilLoaded(StartViewerController::ViewerBaseScene));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].kind, c.kind);
        // The viewer has to be closed and its scene gone before the next row, since a request made
        // while a viewer is open is dropped.
        navigation->RemoveFromStack(viewer->ViewerPage());
        ASSERT_TRUE(runtime.RunUntil([&] { return !Loaded(StartViewerController::ViewerBaseScene); }, 20));
        // The cleanup ends a little after the unload, so it gets two more frames.
        runtime.Tick(2);
    }
}

TEST_F(StartFlowsTest, TheViewerSceneLivesWhileItsPageIsInTheStackWithItsBindingsInOrder) {
    auto stored = Card();
    cards->Add(stored);
    // Equal ids but different objects let the checks below tell which of the two is used where.
    auto request = std::make_shared<SpaceCardResponse>(stored->Uuid());  // the same space, another copy
    auto record = std::make_shared<SpaceResponse>();
    commands->StartViewer.Execute(Request(request, Behaviours::AllowButDisableUserInput));

    ASSERT_EQ(downloads->calls.size(), 1u);
    // The true is the disabled user input that this behaviour asks for.
    EXPECT_EQ(downloads->calls[0], std::make_pair(stored->Uuid(), true));
    EXPECT_EQ(Top(), AppPages::Loading) << "a loading page of the request's own covers the check";
    EXPECT_TRUE(loading->ViewerBaseLoading.Value());
    // The loading page shows the card that came with the request, while the scene is later given
    // the repository's.
    EXPECT_EQ(loading->SpaceCard.Value(), request);

    downloads->answers[0].OnNext(record);
    // The page opens within the answer itself, without a frame in between.
    EXPECT_TRUE(InStack(viewer->ViewerPage()));
    EXPECT_EQ(Top(), AppPages::Loading) << "the scene's loading page is on top while it loads";
    // The viewer's page and the scene's loading page. A third would mean that the request's own
    // loading page was left behind.
    EXPECT_EQ(navigation->PageStack().Count(), 2);
    ASSERT_TRUE(UntilLoaded(StartViewerController::ViewerBaseScene));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), StartViewerController::ViewerBaseScene);
    EXPECT_FALSE(loading->ViewerBaseLoading.Value());
    EXPECT_EQ(Top(), AppPages::Viewer);

    // Kind, card and record come before the caller's bindings.
    ASSERT_EQ(extraCalls.size(), 1u);
    // The three flags were taken by the caller's function as it ran, so they prove the order and
    // not merely the presence.
    EXPECT_TRUE(extraCalls[0].kind && extraCalls[0].card && extraCalls[0].download);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, ViewerTypes::ThreeD);
    EXPECT_EQ(records[0].card, stored) << "the repository's card is the one bound";
    EXPECT_EQ(records[0].download, record);
    EXPECT_TRUE(records[0].extraSeen);
    auto scene = SceneContainerLoader::ContainerOf(engine::SceneManager::GetSceneByName(StartViewerController::ViewerBaseScene));
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->Parent(), project.get()) << "the scene's container hangs under the project's";

    // Switching the kind inside the viewer is remembered at once.
    auto model = installers[StartViewerController::ViewerBaseScene]->model;
    ASSERT_TRUE(model);
    model->type.SetValue(ViewerTypes::AR);
    // The fallback of -1 keeps a missing entry from passing for AR, which is stored as 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(StartViewerController::ViewerTypeKey, -1), 0);

    // Leaving the viewer by any path unloads the scene; the card goes one frame after.
    navigation->PopStack();
    // The loading page comes back to cover the unloading, so the stack is not empty yet although
    // the viewer has left it.
    EXPECT_EQ(Top(), AppPages::Loading);
    ASSERT_TRUE(runtime.RunUntil([&] { return !Loaded(StartViewerController::ViewerBaseScene); }, 20));
    // Still set when the scene has just gone, as the loading page is showing it.
    EXPECT_EQ(loading->SpaceCard.Value(), request);
    runtime.Tick(2);
    EXPECT_EQ(loading->SpaceCard.Value(), nullptr);
    EXPECT_FALSE(loading->ViewerBaseLoading.Value());
    EXPECT_EQ(navigation->PageStack().Count(), 0);
    // The test's own pointer keeps the model alive beyond its scene. A subscription left over
    // would store the new kind here; the value has to stay 0.
    model->type.SetValue(ViewerTypes::ThreeD);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(StartViewerController::ViewerTypeKey, -1), 0) << "the helper went with the scene";

    // The next space without an anchor opens in AR, AR being ready.
    commands->StartViewer.Execute(Request(Card()));
    // The stored 0 from the switch above now decides: this card has no required anchor, and still
    // AR readiness is asked for.
    EXPECT_EQ(ar->asks.size(), 1u);
}

TEST_F(StartFlowsTest, AViewerLeftWhileItsSceneLoadsDoesNotStayLoaded) {
    commands->StartViewer.Execute(Request(Card()));
    ASSERT_TRUE(InStack(viewer->ViewerPage()));
    navigation->RemoveFromStack(viewer->ViewerPage());  // back, before the scene has loaded
    // Waits until the scene's installer has run. Otherwise the check below could pass merely
    // because the load had not come that far.
    ASSERT_TRUE(runtime.RunUntil([&] { return records.size() == 1; }, 20)) << "the load goes on";
    runtime.Tick(6);
    EXPECT_FALSE(Loaded(StartViewerController::ViewerBaseScene));
    EXPECT_EQ(navigation->PageStack().Count(), 0);
    EXPECT_EQ(loading->SpaceCard.Value(), nullptr);
    EXPECT_FALSE(loading->ViewerBaseLoading.Value());
}

TEST_F(StartFlowsTest, EachWaitingRequestOpensWithItsOwnCardAndRecord) {
    auto first = Card(), second = Card();
    auto firstRecord = std::make_shared<SpaceResponse>(), secondRecord = std::make_shared<SpaceResponse>();
    commands->StartViewer.Execute(Request(first, Behaviours::Default));
    commands->StartViewer.Execute(Request(second, Behaviours::Default));
    // Both requests wait at the same time, as no viewer is open yet. Each needs its own card and
    // record kept, or the later one would overwrite the first.
    ASSERT_EQ(downloads->calls.size(), 2u);
    EXPECT_FALSE(downloads->calls[0].second) << "the default may ask the user";

    downloads->answers[0].OnNext(firstRecord);
    ASSERT_TRUE(UntilLoaded(StartViewerController::ViewerBaseScene));
    downloads->answers[1].OnNext(secondRecord);  // the viewer is open: dropped
    runtime.Tick(4);
    // A single record means that the second answer neither loaded the scene again nor changed what
    // the first had bound.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].card, first);
    EXPECT_EQ(records[0].download, firstRecord);
    // The one page left is the viewer's.
    EXPECT_EQ(navigation->PageStack().Count(), 1) << "both loading pages are gone";
}

TEST_F(StartFlowsTest, RequestsThatEndWithoutAViewer) {
    // Looks up the last subject when it is called and not here, so it reaches the call made by its
    // own row.
    auto downloadFails = [&] { downloads->answers.back().OnError(std::make_exception_ptr(std::runtime_error("cancelled"))); };
    auto arCancelled = [&] { ar->Answer(false); };
    struct Case {
        const char* name;
        std::shared_ptr<SpaceCardResponse> card;
        Behaviours behaviour;
        // Null for the rows that are over as soon as the command returns.
        std::function<void()> then;
        bool raisesFlag;
    } cases[] = {
        {"no card", nullptr, Behaviours::Default, nullptr, false},
        {"the empty uuid", std::make_shared<SpaceCardResponse>(Guid::Empty()), Behaviours::Default, nullptr, false},
        {"the downloads check fails", Card(), Behaviours::Allow, downloadFails, true},
        {"AR readiness is cancelled", Card(true), Behaviours::DontAllow, arCancelled, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> flags;
        // Skipping the current value leaves only the changes. {true, false} means raised and
        // lowered once; an empty list means that the request ended before touching the flag.
        auto watch = loading->ViewerBaseLoading.Skip(1).Subscribe([&](const bool& v) { flags.push_back(v); });
        commands->StartViewer.Execute(Request(c.card, c.behaviour));
        if (c.then) c.then();
        runtime.Tick(4);
        const std::vector<bool> expected = c.raisesFlag ? std::vector<bool>{true, false} : std::vector<bool>{};
        EXPECT_EQ(flags, expected);
        // The watcher writes into this row's list, so it must stop before the list goes.
        watch->Dispose();
        EXPECT_EQ(navigation->PageStack().Count(), 0);
        EXPECT_TRUE(records.empty());
    }
    // One call for four rows: the first two end before the check although their behaviour allows
    // it, the third makes it, and the fourth doesn't allow it.
    EXPECT_EQ(downloads->calls.size(), 1u) << "DontAllow runs no downloads check";

    auto bad = Request(Card());
    bad.DownloadedSpaceBehaviour = static_cast<Behaviours>(7);
    // A behaviour outside the enum is a programming error and reaches the caller of the command as
    // an exception.
    EXPECT_THROW(commands->StartViewer.Execute(bad), std::logic_error);
}

TEST_F(StartFlowsTest, DisposingDropsTheWaitingRequestsAndCancelsTheArCheck) {
    // The first request waits for the downloads and the second for AR, so disposal meets both
    // kinds of waiting.
    commands->StartViewer.Execute(Request(Card(), Behaviours::Default));
    commands->StartViewer.Execute(Request(Card(true)));
    ASSERT_EQ(ar->asks.size(), 1u);
    viewer->Dispose();
    EXPECT_TRUE(ar->asks[0].token.IsCancellationRequested());
    EXPECT_EQ(navigation->PageStack().Count(), 0) << "the per-request loading page goes too";
    // Late answers to both requests. Neither may open a page or load a scene; the fake drops the
    // second itself because its token is cancelled.
    downloads->answers[0].OnNext(nullptr);
    ar->Answer(true);
    runtime.Tick(4);
    EXPECT_EQ(navigation->PageStack().Count(), 0);
    EXPECT_FALSE(Loaded(StartViewerController::ViewerBaseScene));
}

TEST_F(StartFlowsTest, TheEditorAndTheHeatmapsOpenInArAndCloseWithTheirPage) {
    struct Case {
        SceneTypes kind;
        // A reference, so that the row executes the real command that the flow listens to.
        const rx::ReactiveCommand<StartViewerParams>& command;
        const char* scene;
        AppPages page;
    } cases[] = {
        {SceneTypes::Editor, commands->StartAREditor, StartAREditorOrHeatmapFlowController::EditorScene, AppPages::Editor},
        {SceneTypes::Heatmaps, commands->StartARHeatmaps, StartAREditorOrHeatmapFlowController::HeatmapsScene,
         AppPages::Heatmaps},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // From here on the first record is the viewer's scene and the second is the kind's.
        records.clear();
        // The viewer is open; starting the kind closes it (and its scene) first.
        commands->StartViewer.Execute(Request(Card()));
        ASSERT_TRUE(UntilLoaded(StartViewerController::ViewerBaseScene));
        auto own = Card();  // not in the repository yet
        c.command.Execute(Request(own));
        // The viewer's page closes within the command, before the AR question is answered.
        EXPECT_FALSE(InStack(viewer->ViewerPage()));
        // The viewer opened in 3D and asked nothing, so this one ask belongs to the kind being
        // started. Answering it empties the list for the next row.
        ASSERT_EQ(ar->asks.size(), 1u);
        ar->Answer(true);
        ASSERT_TRUE(runtime.RunUntil([&] { return Loaded(c.scene) && Top() == c.page; }, 20));
        EXPECT_FALSE(Loaded(StartViewerController::ViewerBaseScene));
        EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), c.scene);
        ASSERT_EQ(records.size(), 2u);
        const auto& r = records[1];
        EXPECT_EQ(r.scene, c.scene);
        EXPECT_FALSE(r.kindBound) << "no viewer kind here";
        EXPECT_EQ(r.card, own);
        // Bound with a null record: this flow has no downloads provider to ask, but the scene
        // still finds the binding.
        EXPECT_TRUE(r.downloadBound);
        EXPECT_EQ(r.download, nullptr);
        EXPECT_TRUE(r.extraSeen);
        std::shared_ptr<SpaceCardResponse> added;
        EXPECT_TRUE(cards->TryGet(own->Uuid(), added)) << "the request's own card joins the repository";

        // A section change closes the page, which unloads the scene and restores the frame rate.
        engine::Application::SetTargetFrameRate(30);
        // Picks whichever section is not current, so that it is a real change in both rows.
        navigation->CurrentSection.SetValue(navigation->CurrentSection.Value() == AppSections::Home ? AppSections::Search
                                                                                                   : AppSections::Home);
        EXPECT_FALSE(InStack(editor->PageOf(c.kind)));
        ASSERT_TRUE(runtime.RunUntil([&] { return !Loaded(c.scene); }, 20));
        runtime.Tick(2);
        // The screen's own rate but at least 60: a rate of 120 gives 120, and one of 50 gives 60.
        EXPECT_EQ(engine::Application::TargetFrameRate(), std::max(engine::Screen::RefreshRate(), 60));
        EXPECT_EQ(loading->SpaceCard.Value(), nullptr);
        EXPECT_EQ(navigation->PageStack().Count(), 0);
    }
    // An unknown kind throws here instead of giving back a null page.
    EXPECT_THROW(editor->PageOf(static_cast<SceneTypes>(5)), std::logic_error);
}

TEST_F(StartFlowsTest, TheEditorWaitsForAKnownArStateAndExplainsAnUnsupportedDevice) {
    struct Case {
        const char* name;
        SceneTypes kind;
        ArStateKinds answer;
        const char* title;  // of the alert, empty: none
        bool asksReadiness;
    } cases[] = {
        {"the state becomes known", SceneTypes::Editor, ArStateKinds::Known, "", true},
        {"the editor on a device without AR", SceneTypes::Editor, ArStateKinds::Unsupported, "AR-Editor-Unsupported-Header", false},
        {"the heatmaps on a device without AR", SceneTypes::Heatmaps, ArStateKinds::Unsupported,
         "Heatmaps-Viewer-AR-Unsupported-Header", false},
        {"the check fails", SceneTypes::Heatmaps, ArStateKinds::NotKnown, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts with the state unknown and both lists empty, because the fake keeps old
        // waits and the row answers the first one.
        ar->state = ArStateKinds::NotKnown;
        ar->asks.clear();
        ar->waits.clear();
        // Alerts add up over the rows, so each row compares against the count it started with.
        const size_t alertsBefore = fake.alerts->All().size();
        editor->Start(Request(Card()), c.kind);
        EXPECT_TRUE(loading->ViewerBaseLoading.Value());
        EXPECT_TRUE(ar->asks.empty()) << "nothing goes on while the state is not known";
        ASSERT_EQ(ar->waits.size(), 1u);
        // Set before the callback runs, so that the flow finds the same state whether it uses the
        // argument or asks again.
        ar->state = c.answer;
        ar->waits[0](c.answer);
        EXPECT_EQ(ar->asks.size(), c.asksReadiness ? 1u : 0u);
        // While readiness is being asked for, the flag stays up. In the other rows it is down
        // already, even with the alert still on the screen.
        EXPECT_EQ(loading->ViewerBaseLoading.Value(), c.asksReadiness);
        // An empty title stands for a row without an alert, which then checks that none was added.
        if (*c.title) {
            ASSERT_EQ(fake.alerts->All().size(), alertsBefore + 1);
            const auto& alert = fake.alerts->Top().Content;
            EXPECT_EQ(alert.Title, LocalizationUtils::LocalizeTermForAlert(c.title));
            ASSERT_EQ(alert.Buttons.size(), 1u);
            fake.alerts->Press(native::AlertButtonRole::Positive);
        } else {
            EXPECT_EQ(fake.alerts->All().size(), alertsBefore);
        }
        // The cancelled question ends the start, so each row leaves the flag down and the stack
        // empty for the next.
        if (c.asksReadiness) ar->Answer(false);
        EXPECT_FALSE(loading->ViewerBaseLoading.Value());
        EXPECT_EQ(navigation->PageStack().Count(), 0);
    }
}

}  // namespace
}  // namespace korvan::app

/*
 * Follows scenes from registration through loading, activation and unloading, along with the
 * events and errors they produce. Load and unload requests return an operation and do their work
 * in later frames, so the tests tick the runtime and look at the operation between ticks. The
 * fixture registers two scenes whose builders place probes, and the shared journal then shows when
 * their objects woke, started or were destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tests/Support.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::engine::tests {
namespace {

using ::testing::ElementsAre;
using korvan::testing::TestRuntime;

// The order of registration sets the build index: Main is 0 and Viewer is 1. The builders capture
// this, so they write into the fixture's journal when a load runs them, not when they are
// registered.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.Runtime().SetFixedDeltaTime(1e6);
        SceneManager::AddToBuild("Main", [this](Scene) {
            GameObject::Create("main content")->AddComponent<Probe>(journal, "main", false);
        });
        SceneManager::AddToBuild("Viewer", [this](Scene scene) {
            // Kept so that a test can compare the scene handed to the builder with the one found
            // by name.
            builtInto = scene;
            auto root = GameObject::Create("viewer content");
            root->AddComponent<Probe>(journal, "viewer", false);
            GameObject::Create("child", root->GetTransform());
        });
    }

    Journal journal;  // outlives the runtime, whose end still writes into it
    TestRuntime runtime;
    Scene builtInto;
};

TEST_F(SceneTest, TheRuntimeStartsWithOneEmptyActiveScene) {
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_TRUE(SceneManager::GetActiveScene().IsLoaded());
    // The starting scene was not made from a registered one, so it has no build index.
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), -1);
    EXPECT_EQ(SceneManager::SceneCountInBuild(), 2);
    EXPECT_EQ(GameObject::Create("x")->GetScene(), SceneManager::GetActiveScene());
    EXPECT_THROW(SceneManager::AddToBuild("Main", nullptr), std::invalid_argument);
    EXPECT_THROW(SceneManager::LoadSceneAsync("Nowhere"), std::invalid_argument);
    // Just the indices 0 and 1 are registered. A bad name or index throws at the call itself, so
    // no operation is returned.
    EXPECT_THROW(SceneManager::LoadSceneAsync(7), std::invalid_argument);
}

TEST_F(SceneTest, AnAdditiveLoadCompletesOverTwoFramesAndKeepsTheActiveScene) {
    const Scene first = SceneManager::GetActiveScene();
    std::vector<std::string> events;
    auto loaded = SceneManager::SceneLoaded().Subscribe([&](Scene scene, LoadSceneMode mode) {
        events.push_back("loaded " + scene.Name() + (mode == LoadSceneMode::Additive ? " additive" : " single"));
    });
    auto operation = SceneManager::LoadSceneAsync("Viewer", LoadSceneMode::Additive);
    int completions = 0;
    Journal atCompletion;
    (void)operation->OnCompleted([&](const AsyncOperation& done) {
        ++completions;
        EXPECT_TRUE(done.IsDone());
        // Copies the journal at the moment of completion. Comparing it with the journal after the
        // Tick separates what ran before the callback from what ran after it, which is the Start.
        atCompletion = journal;
    });
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(operation->Progress(), 0.0f);
    // The request alone creates nothing. The scene cannot even be found before the next frame.
    EXPECT_FALSE(SceneManager::GetSceneByName("Viewer").IsValid());

    runtime.Tick();
    const Scene viewer = SceneManager::GetSceneByName("Viewer");
    EXPECT_TRUE(viewer.IsValid());
    // The first frame creates the scene, with some progress to report but no content. The builder
    // runs in the second frame, so between the two a scene can be valid without being loaded.
    EXPECT_FALSE(viewer.IsLoaded());
    EXPECT_FALSE(operation->IsDone());
    EXPECT_GT(operation->Progress(), 0.0f);
    EXPECT_EQ(GameObject::Find("viewer content"), nullptr);

    runtime.Tick();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->Progress(), 1.0f);
    EXPECT_FALSE(operation->Error());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(viewer.IsLoaded());
    EXPECT_EQ(viewer.BuildIndex(), 1);
    EXPECT_EQ(builtInto, viewer);
    EXPECT_EQ(viewer.RootCount(), 1);  // the child stays below its root
    EXPECT_EQ(GameObject::Find("viewer content")->GetScene(), viewer);
    // Loaded objects are awake when the operation completes and start in that same frame.
    EXPECT_THAT(atCompletion, ElementsAre("viewer.Awake", "viewer.OnEnable"));
    EXPECT_THAT(journal, ElementsAre("viewer.Awake", "viewer.OnEnable", "viewer.Start"));
    EXPECT_THAT(events, ElementsAre("loaded Viewer additive"));
    // An additive load adds its scene beside the others and leaves the choice of the active one to
    // the caller.
    EXPECT_EQ(SceneManager::GetActiveScene(), first);
    EXPECT_EQ(SceneManager::SceneCount(), 2);

    bool lateListener = false;
    (void)operation->OnCompleted([&](const AsyncOperation&) { lateListener = true; });
    EXPECT_TRUE(lateListener);  // a listener of a finished operation is called at once
}

TEST_F(SceneTest, AnUnloadDestroysTheScenesObjectsInTheNextFrame) {
    auto load = SceneManager::LoadSceneAsync("Viewer", LoadSceneMode::Additive);
    ASSERT_TRUE(runtime.RunUntil([&] { return load->IsDone(); }, 10));
    const Scene viewer = SceneManager::GetSceneByName("Viewer");
    // Makes the scene that is about to go the active one, so that the unload also has to pick
    // another.
    ASSERT_TRUE(SceneManager::SetActiveScene(viewer));
    auto content = GameObject::Find("viewer content");
    std::vector<std::string> events;
    auto unloaded = SceneManager::SceneUnloaded().Subscribe([&](Scene scene) { events.push_back("unloaded " + scene.Name()); });
    auto activeChanged = SceneManager::ActiveSceneChanged().Subscribe(
        [&](Scene previous, Scene next) { events.push_back("active " + previous.Name() + " -> " + next.Name()); });
    journal.clear();

    auto unload = SceneManager::UnloadSceneAsync(viewer);
    EXPECT_FALSE(unload->IsDone());
    // The content survives the request and is destroyed during the next frame.
    EXPECT_TRUE(content);
    runtime.Tick();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(unload->Error());
    EXPECT_EQ(content, nullptr);
    EXPECT_THAT(journal, ElementsAre("viewer.OnDisable", "viewer.OnDestroy"));
    // The handle outlives its scene: it can still be asked, and answers that it is no longer
    // valid.
    EXPECT_FALSE(viewer.IsValid());
    EXPECT_EQ(viewer.Name(), "");
    // The scene's name was still readable while the event ran; the active scene moved on.
    EXPECT_THAT(events, ElementsAre("unloaded Viewer", "active  -> "));
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    // An invalid handle is refused at the call, whereas unloading the last scene is accepted and
    // fails later in its operation.
    EXPECT_THROW(SceneManager::UnloadSceneAsync(viewer), std::invalid_argument);
}

TEST_F(SceneTest, ASingleLoadReplacesEverySceneButKeepsObjectsKeptAcrossScenes) {
    auto doomed = GameObject::Create("doomed");
    doomed->AddComponent<Probe>(journal, "doomed", false);
    auto kept = GameObject::Create("kept");
    kept->AddComponent<Probe>(journal, "kept", false);
    auto keptChild = GameObject::Create("kept child", kept->GetTransform());
    // Set on the root, the flag covers everything below it. That is why the child reports it too,
    // and why the child cannot give it up by itself.
    kept->SetKeepAcrossScenes(true);
    EXPECT_TRUE(kept->KeepAcrossScenes());
    EXPECT_TRUE(keptChild->KeepAcrossScenes());
    keptChild->SetKeepAcrossScenes(false);  // not a root: nothing happens
    EXPECT_TRUE(keptChild->KeepAcrossScenes());
    std::vector<std::string> activeChanges;
    auto subscription = SceneManager::ActiveSceneChanged().Subscribe(
        [&](Scene, Scene next) { activeChanges.push_back(next.Name()); });
    // Lets the probes start before the journal is cleared. Otherwise their Start entries would
    // show up among those of the load.
    runtime.Tick();
    journal.clear();

    // Index 0 is Main, and with no mode given the load replaces what is there.
    auto operation = SceneManager::LoadSceneAsync(0);
    ASSERT_TRUE(runtime.RunUntil([&] { return operation->IsDone(); }, 10));
    EXPECT_EQ(doomed, nullptr);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(keptChild);
    // The old objects are gone before the new scene is built, so the two never run side by side.
    // The kept probe adds nothing, as it is neither disabled nor enabled again.
    EXPECT_THAT(journal, ElementsAre("doomed.OnDisable", "doomed.OnDestroy", "main.Awake", "main.OnEnable", "main.Start"));
    // Whatever holds the kept objects is not counted as a scene.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Main");
    EXPECT_THAT(activeChanges, ElementsAre("Main"));
    EXPECT_EQ(GameObject::Find("kept child"), keptChild);

    // Kept objects also outlive a later single load, and come back into a scene when released.
    auto again = SceneManager::LoadSceneAsync("Viewer");
    ASSERT_TRUE(runtime.RunUntil([&] { return again->IsDone(); }, 10));
    ASSERT_TRUE(kept);
    // Releasing the object moves it into the scene that is active now, since the one it was
    // created in no longer exists.
    kept->SetKeepAcrossScenes(false);
    EXPECT_EQ(kept->GetScene(), SceneManager::GetActiveScene());
}

TEST_F(SceneTest, FailuresEndTheOperationWithTheirError) {
    LogCapture log;
    auto& logged = log.texts;

    // One loaded scene must remain. The call still returns an operation, and the refusal appears
    // as its error after the Tick.
    auto onlyScene = SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene());
    runtime.Tick();
    ASSERT_TRUE(onlyScene->IsDone());
    EXPECT_THROW(std::rethrow_exception(onlyScene->Error()), std::logic_error);
    EXPECT_TRUE(SceneManager::GetActiveScene().IsLoaded());

    SceneManager::AddToBuild("Broken", [](Scene) {
        // Created before the exception, to see what becomes of content that is already there.
        GameObject::Create("half built");
        throw std::runtime_error("scene content is missing");
    });
    auto broken = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
    ASSERT_TRUE(runtime.RunUntil([&] { return broken->IsDone(); }, 10));
    // Has to be an ASSERT: rethrowing a null exception pointer is undefined behaviour, so the test
    // must not go on without an error.
    ASSERT_TRUE(broken->Error());
    EXPECT_THROW(std::rethrow_exception(broken->Error()), std::runtime_error);
    // Nothing is rolled back: the scene counts as loaded and keeps the objects built so far,
    // although the operation ended with an error. Code that waits for IsDone therefore has to look
    // at Error as well.
    EXPECT_TRUE(SceneManager::GetSceneByName("Broken").IsLoaded());
    EXPECT_TRUE(GameObject::Find("half built"));
    EXPECT_THAT(logged, ::testing::Contains(::testing::HasSubstr("scene content is missing")));
}

TEST_F(SceneTest, OperationsRunOneAfterAnotherInRequestOrder) {
    auto viewer = SceneManager::LoadSceneAsync("Viewer", LoadSceneMode::Additive);
    auto main = SceneManager::LoadSceneAsync("Main", LoadSceneMode::Additive);
    // Each additive load takes two frames and the second does not begin until the first is done.
    // Viewer finishes on tick 2 and Main on tick 4.
    runtime.Tick(2);
    EXPECT_TRUE(viewer->IsDone());
    EXPECT_FALSE(main->IsDone());
    runtime.Tick(2);
    EXPECT_TRUE(main->IsDone());
    // GetSceneAt counts in the order scenes were loaded, with the starting scene at 0.
    // GetSceneByBuildIndex uses the order of registration, so Main is at 2 in one and at 0 in the
    // other.
    EXPECT_EQ(SceneManager::GetSceneAt(1).Name(), "Viewer");
    EXPECT_EQ(SceneManager::GetSceneAt(2).Name(), "Main");
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(0).Name(), "Main");
}

}  // namespace
}  // namespace korvan::engine::tests

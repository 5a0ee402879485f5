/*
 * Pins down when component hooks and lifecycle events run, and in what order, as objects are
 * created, enabled, copied and destroyed. Probe components write each hook into a shared journal,
 * which a test compares with an exact list after direct calls or after runtime.Tick(). Awake,
 * OnEnable and OnDisable happen inside the call that causes them, while Start and the updates wait
 * for a frame. Clearing the journal between steps keeps each list to the step just taken, so a
 * clear that is moved or dropped changes what the next expectation sees.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/Subject.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tests/Support.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::engine::tests {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using korvan::testing::TestRuntime;

// Members are destroyed in reverse order of declaration, so journal has to stay declared above
// runtime.
class LifecycleTest : public ::testing::Test {
protected:
    // Fixed steps are left to the frame loop's tests: none happen here.
    void SetUp() override { runtime.Runtime().SetFixedDeltaTime(1e6); }

    Journal journal;  // outlives the runtime, whose end still writes into it
    TestRuntime runtime;
};

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeTheFirstUpdate) {
    auto object = GameObject::Create("object");
    object->AddComponent<Probe>(journal, "p");
    // No frame has run yet: both hooks were called from within AddComponent.
    EXPECT_THAT(journal, ElementsAre("p.Awake", "p.OnEnable"));

    journal.clear();
    runtime.Tick();
    EXPECT_THAT(journal, ElementsAre("p.Start", "p.Update", "p.LateUpdate"));

    journal.clear();
    runtime.Tick();
    EXPECT_THAT(journal, ElementsAre("p.Update", "p.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsBeforeItsOwnFirstUpdateInTheNextFrame) {
    class Adder : public Component {
    public:
        explicit Adder(Journal& journal) : journal_(journal) {}
        void Update() override {
            // Without this guard a further probe would be added in each frame, and the journal
            // would fill with more Awake entries.
            if (added_) return;
            added_ = true;
            // With false as the last argument the probe's Update and LateUpdate leave no journal
            // entries, which keeps the expected lists short.
            GetGameObject().AddComponent<Probe>(journal_, "late", false);
        }
        Journal& journal_;
        bool added_ = false;
    };
    auto object = GameObject::Create("object");
    object->AddComponent<Adder>(journal);
    runtime.Tick();
    // The probe woke in the middle of the frame, but its Start is not run in that same frame.
    EXPECT_THAT(journal, ElementsAre("late.Awake", "late.OnEnable"));
    runtime.Tick();
    // The journal was not cleared in between, so this list covers both frames. Only late.Start is
    // new.
    EXPECT_THAT(journal, ElementsAre("late.Awake", "late.OnEnable", "late.Start"));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
    auto object = GameObject::Create("object");
    auto probe = object->AddComponent<Probe>(journal, "p");
    // OnDisable runs at once, before any frame. The two ticks that follow neither start nor update
    // the probe. Its Start is postponed rather than lost: it comes in the first frame after the
    // probe is enabled again.
    probe->SetEnabled(false);
    runtime.Tick(2);
    EXPECT_THAT(journal, ElementsAre("p.Awake", "p.OnEnable", "p.OnDisable"));
    EXPECT_FALSE(probe->IsActiveAndEnabled());

    journal.clear();
    probe->SetEnabled(true);
    runtime.Tick();
    EXPECT_THAT(journal, ElementsAre("p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsChildrenParentsFirst) {
    auto parent = GameObject::Create("parent");
    auto child = GameObject::Create("child", parent->GetTransform());
    parent->AddComponent<Probe>(journal, "parent");
    child->AddComponent<Probe>(journal, "child");
    // The handle returned by Subscribe is dropped here and the listener is still called, so losing
    // the handle does not end a subscription. The object's event comes after the OnDisable hook of
    // its component.
    child->On(Lifecycle::Disable).Subscribe([&] { journal.push_back("child object disabled"); });
    runtime.Tick();

    journal.clear();
    parent->SetActive(false);
    EXPECT_THAT(journal, ElementsAre("parent.OnDisable", "child.OnDisable", "child object disabled"));
    // ActiveSelf is the child's own flag, which the parent's change leaves alone.
    // ActiveInHierarchy also takes the parents into account, and this is what stops the child's
    // hooks.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    journal.clear();
    runtime.Tick();
    EXPECT_THAT(journal, IsEmpty());

    parent->SetActive(true);
    // Coming back runs OnEnable inside SetActive, again parent first. Awake is not repeated.
    EXPECT_THAT(journal, ElementsAre("parent.OnEnable", "child.OnEnable"));
}

TEST_F(LifecycleTest, ComponentsOfAnObjectThatWasNeverActiveAreNotAwakened) {
    auto object = GameObject::Create("object");
    object->SetActive(false);
    // Adding to an inactive object runs no hook at all. Awake and OnEnable are both held back
    // until SetActive(true), and then run inside that call.
    object->AddComponent<Probe>(journal, "p");
    runtime.Tick();
    EXPECT_THAT(journal, IsEmpty());

    object->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("p.Awake", "p.OnEnable"));

    // A component that never woke gets no OnDestroy, but its Destroy event still fires.
    auto dormant = GameObject::Create("dormant");
    dormant->SetActive(false);
    auto sleeper = dormant->AddComponent<Probe>(journal, "sleeper");
    bool destroyEvent = false;
    auto listening = sleeper->On(Lifecycle::Destroy).Subscribe([&] { destroyEvent = true; });
    // Removes the entries of the first object, so that an empty journal below speaks for the
    // sleeper alone.
    journal.clear();
    Object::DestroyImmediate(dormant);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_TRUE(destroyEvent);
}

TEST_F(LifecycleTest, ASubscriptionTiedToAnObjectOrComponentEndsWhenItIsDestroyed) {
    rx::Subject<int> source;
    auto parent = GameObject::Create("parent");
    auto child = GameObject::Create("child", parent->GetTransform());
    auto probe = parent->AddComponent<Probe>(journal, "p");
    auto removed = parent->AddComponent<Probe>(journal, "removed");
    std::vector<std::string> heard;
    auto listen = [&](const char* who) {
        // Captures who by value, because the parameter is gone once listen returns, but heard by
        // reference, so that the listeners fill the test's own list.
        return source.Subscribe([&heard, who](int) { heard.push_back(who); });
    };
    AddTo(listen("child"), *child);    // goes with its parent
    AddTo(listen("probe"), *probe);    // goes with its object
    AddTo(listen("removed"), *removed);
    auto kept = listen("kept");
    source.OnNext(1);
    EXPECT_EQ(heard.size(), 4u);

    // Destroying one component ends just the subscription tied to it. The one tied to its sibling
    // on the same object goes on.
    Object::DestroyImmediate(removed);
    heard.clear();
    source.OnNext(2);
    EXPECT_THAT(heard, ElementsAre("child", "probe", "kept"));

    // Destroy waits for the end of a frame, so the Tick has to come before the next value is sent.
    // The parent takes its child and its components along, which ends both remaining tied
    // subscriptions.
    Object::Destroy(parent);
    runtime.Tick();
    heard.clear();
    source.OnNext(3);
    EXPECT_THAT(heard, ElementsAre("kept"));
    // A missing subscription is refused with an exception instead of being ignored.
    EXPECT_THROW(AddTo(nullptr, *GameObject::Create("other")), std::invalid_argument);
    // Nothing owns kept, so no destroyed object ends it and the test has to do so itself.
    kept->Dispose();
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto object = GameObject::Create("object");
    auto probe = object->AddComponent<Probe>(journal, "p");
    runtime.Tick();

    journal.clear();
    Object::Destroy(object);
    EXPECT_TRUE(object);  // still there until the frame ends
    EXPECT_NE(object, nullptr);
    runtime.Tick();
    // The rest of the frame still runs, then disable and destroy.
    EXPECT_THAT(journal, ElementsAre("p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"));
    // The references themselves were not touched, yet they now compare equal to null, the probe's
    // as well because it went with its object. Calling a member through one throws instead of
    // reaching a dead object.
    EXPECT_FALSE(object);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(probe, nullptr);
    EXPECT_THROW(object->Name(), MissingReferenceError);
    EXPECT_EQ(runtime.Runtime().FrameCount(), 2);
}

TEST_F(LifecycleTest, DestroyImmediateDisablesTheSubtreeThenDestroysParentsFirst) {
    auto parent = GameObject::Create("parent");
    auto child = GameObject::Create("child", parent->GetTransform());
    parent->AddComponent<Probe>(journal, "p1");
    parent->AddComponent<Probe>(journal, "p2");
    child->AddComponent<Probe>(journal, "c");
    parent->On(Lifecycle::Destroy).Subscribe([&] { journal.push_back("parent destroyed"); });
    child->On(Lifecycle::Destroy).Subscribe([&] { journal.push_back("child destroyed"); });

    journal.clear();
    Object::DestroyImmediate(parent);
    // Two passes over the tree. The first disables the whole subtree, so no component sees
    // OnDestroy while another below it is still enabled. The second goes object by object: the
    // hooks of its components in the order they were added, then the object's own Destroy event,
    // then its children.
    EXPECT_THAT(journal, ElementsAre("p1.OnDisable", "p2.OnDisable", "c.OnDisable", "p1.OnDestroy", "p2.OnDestroy",
                                     "parent destroyed", "c.OnDestroy", "child destroyed"));
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(child, nullptr);
    // No Tick took place, so all of the above happened inside DestroyImmediate.
    EXPECT_EQ(runtime.Runtime().FrameCount(), 0);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    auto object = GameObject::Create("object");
    auto doomed = object->AddComponent<Probe>(journal, "doomed");
    object->AddComponent<Probe>(journal, "kept", false);
    runtime.Tick();
    Object::Destroy(doomed);
    // GetComponent returns the first match in the order added, and a component waiting for its
    // destruction still counts. Once the frame has ended, the same query finds the second probe.
    EXPECT_TRUE(object->GetComponent<Probe>() == doomed);
    runtime.Tick();
    EXPECT_EQ(doomed, nullptr);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetComponent<Probe>()->ProbeName(), "kept");
    // The Transform cannot be removed on its own. It goes only with its object.
    EXPECT_THROW(Object::Destroy(object->GetTransform()), std::logic_error);
}

TEST_F(LifecycleTest, ComponentsReachTheirObjectFromTheConstructorOnly_ThroughAddComponent) {
    class NeedsObject : public Component {
    public:
        // GetGameObject already works in a constructor, because AddComponent makes the object
        // known before the component is built. Created directly, as in the last line of the test,
        // there is no object to return and the call throws.
        NeedsObject() : objectName(GetGameObject().Name()) {}
        std::string objectName;
    };
    auto object = GameObject::Create("holder");
    EXPECT_EQ(object->AddComponent<NeedsObject>()->objectName, "holder");
    EXPECT_THROW(NeedsObject(), std::logic_error);
}

TEST_F(LifecycleTest, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
    class Faulty : public Component {
        // The override is private, yet it is still called: access is checked against the type
        // through which a virtual call is made, not against the overriding class.
        void Update() override { throw std::runtime_error("broken gear"); }
    };
    LogCapture log(LogLevel::Exception);
    auto& logged = log.texts;
    auto object = GameObject::Create("object");
    object->AddComponent<Faulty>();
    object->AddComponent<Probe>(journal, "after");
    runtime.Tick();
    // The probe was added after the faulty component, so its Update shows that the exception
    // stopped one callback and not the frame.
    EXPECT_THAT(journal, ::testing::Contains("after.Update"));
    // One tick, one throw, one entry. A second Tick would call Update again, so the count rests on
    // there being a single frame.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0], HasSubstr("Update of"));
    EXPECT_THAT(logged[0], HasSubstr("Faulty"));
    EXPECT_THAT(logged[0], HasSubstr("broken gear"));
}

TEST_F(LifecycleTest, LifecycleEventsFollowTheHooksUntilDisposed) {
    auto object = GameObject::Create("object");
    auto probe = object->AddComponent<Probe>(journal, "p", false);
    int updates = 0;
    auto subscription = probe->On(Lifecycle::Update).Subscribe([&] { ++updates; });
    runtime.Tick(3);
    EXPECT_EQ(updates, 3);
    subscription->Dispose();
    runtime.Tick();
    EXPECT_EQ(updates, 3);
    // An object offers events such as Disable and Destroy, but frame events belong to components,
    // so asking an object for Update is an error.
    EXPECT_THROW(object->On(Lifecycle::Update), std::invalid_argument);
}

TEST_F(LifecycleTest, AComponentWithoutFrameHooksStillRaisesItsFrameEventsForLaterListeners) {
    class Plain : public Component {};
    auto object = GameObject::Create("object");
    auto plain = object->AddComponent<Plain>();
    // The listeners arrive only after these frames. A component that was left out of the frame
    // loop for having no hooks must be taken back in when someone listens, and the counts then
    // start from there: 2, not 5.
    runtime.Tick(3);  // frames in which it has nothing to run
    int updates = 0, lateUpdates = 0;
    auto update = plain->On(Lifecycle::Update).Subscribe([&] { ++updates; });
    auto lateUpdate = plain->On(Lifecycle::LateUpdate).Subscribe([&] { ++lateUpdates; });
    runtime.Tick(2);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(lateUpdates, 2);
    update->Dispose();
    lateUpdate->Dispose();
    runtime.Tick();
    // The frame after both handles were disposed adds nothing.
    EXPECT_EQ(updates, 2);
}

TEST_F(LifecycleTest, ComponentQueriesWalkTheHierarchyInOrder) {
    auto root = GameObject::Create("root");
    auto a = GameObject::Create("a", root->GetTransform());
    auto a1 = GameObject::Create("a1", a->GetTransform());
    auto b = GameObject::Create("b", root->GetTransform());
    const std::vector<std::pair<Ref<GameObject>, std::string>> objects = {{root, "root"}, {a, "a"}, {a1, "a1"}, {b, "b"}};
    for (auto& [object, name] : objects) object->AddComponent<Probe>(journal, name, false);
    // This also takes a1 out of the active hierarchy, since it sits below a.
    a->SetActive(false);

    auto names = [](const std::vector<Ref<Probe>>& probes) {
        std::vector<std::string> result;
        for (auto& probe : probes) result.push_back(probe->ProbeName());
        return result;
    };
    // By default the search skips inactive objects, which drops a and a1. Passing true brings them
    // back in depth-first order: a1 comes before b because the whole branch of a is walked first.
    EXPECT_THAT(names(root->GetComponentsInChildren<Probe>()), ElementsAre("root", "b"));
    EXPECT_THAT(names(root->GetComponentsInChildren<Probe>(true)), ElementsAre("root", "a", "a1", "b"));
    // The search starts at the object itself, so a1 finds its own probe before that of a parent.
    EXPECT_EQ(a1->GetComponentInParent<Probe>()->ProbeName(), "a1");
    EXPECT_EQ(a1->GetComponentInParent<Transform>(), a1->GetTransform());
    EXPECT_EQ(root->GetComponent<Transform>(), root->GetTransform());

    auto plain = GameObject::Create("plain");
    class Marker : public Component {};
    // The first call adds the component and the second finds it, so the object ends up with one
    // Marker and not two.
    auto marker = plain->GetOrAddComponent<Marker>();
    EXPECT_EQ(plain->GetOrAddComponent<Marker>(), marker);
    EXPECT_EQ(plain->GetComponents<Marker>().size(), 1u);
}

TEST_F(LifecycleTest, TemplateInstancesWakeOnlyOnceFullyBuilt) {
    class Wired : public Component {
    public:
        // Wired is added before the Probe, so sawProbe can be true only if Awake waits until the
        // recipe has added everything.
        void Awake() override { sawProbe = static_cast<bool>(GetComponent<Probe>()); }
        bool sawProbe = false;
    };
    auto recipe = Template::Create("Spot", [&](GameObject& root) {
        root.AddComponent<Wired>();
        root.AddComponent<Probe>(journal, "probe", false);
        GameObject::Create("[Content]", root.GetTransform())->AddComponent<Probe>(journal, "content", false);
        // Checked inside the recipe: three components exist by now and none has been awakened.
        EXPECT_THAT(journal, IsEmpty());
    });
    auto parent = GameObject::Create("parent");
    // The hooks run before Instantiate returns, the root's components before those of its content,
    // with no Tick needed.
    auto instance = recipe->Instantiate(parent->GetTransform());
    EXPECT_EQ(instance->Name(), "Spot");
    EXPECT_EQ(instance->GetTransform().Parent(), parent->GetTransform());
    EXPECT_TRUE(instance->GetComponent<Wired>()->sawProbe);
    EXPECT_THAT(journal, ElementsAre("probe.Awake", "probe.OnEnable", "content.Awake", "content.OnEnable"));
}

TEST_F(LifecycleTest, AFailingTemplateLeavesNothingBehind) {
    auto recipe = Template::Create("Broken", [&](GameObject& root) {
        root.AddComponent<Probe>(journal, "probe");
        throw std::runtime_error("missing field");
    });
    // The count includes the marker just created. If before is 1, the second marker must make it
    // 2. A root left over from the failed instance would make it 3.
    const int before = GameObject::Create("marker")->GetScene().RootCount();
    EXPECT_THROW(recipe->Instantiate(), std::runtime_error);
    EXPECT_EQ(GameObject::Create("second marker")->GetScene().RootCount(), before + 1);
    // The recipe threw before the wake-up step, so its probe saw neither Awake nor a hook for
    // being taken down.
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(LifecycleTest, CopiesCarryChildrenPosesAndComponents) {
    auto original = GameObject::Create("original");
    original->SetLayer(5);
    original->GetTransform().SetLocalPosition({1, 2, 3});
    original->AddComponent<Probe>(journal, "copied", false)->SetEnabled(false);
    auto child = GameObject::Create("child", original->GetTransform());
    child->GetTransform().SetLocalScale({2, 2, 2});
    child->SetActive(false);

    // The copy is placed below the very object being copied. The set of children has to be fixed
    // before the copy is attached, or the copy would contain itself.
    auto copy = GameObject::Instantiate(*original, original->GetTransform());
    EXPECT_EQ(copy->Name(), "original");
    EXPECT_EQ(copy->Layer(), 5);
    // The local pose is carried over unchanged, although the copy has a different parent from the
    // original.
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(copy->GetTransform().Parent(), original->GetTransform());
    ASSERT_EQ(copy->GetTransform().ChildCount(), 1);  // the copy inside the original is not copied again
    auto& copiedChild = copy->GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(copiedChild.Name(), "child");
    EXPECT_FALSE(copiedChild.ActiveSelf());
    EXPECT_EQ(copiedChild.GetTransform().LocalScale(), Vector3(2, 2, 2));
    auto probe = copy->GetComponent<Probe>();
    ASSERT_TRUE(probe);
    // The disabled state comes along too, on a separate component: the copy does not share the
    // original's probe.
    EXPECT_FALSE(probe->Enabled());
    EXPECT_NE(probe, original->GetComponent<Probe>());

    // An object carrying this component cannot be copied, and Instantiate throws. The root count
    // is taken just before that call, so the final comparison shows that no half-made copy stays
    // in the scene.
    class Unique : public Component {};
    original->AddComponent<Unique>();
    const int roots = original->GetScene().RootCount();
    EXPECT_THROW(GameObject::Instantiate(*original), std::logic_error);
    EXPECT_EQ(original->GetScene().RootCount(), roots);
}

}  // namespace
}  // namespace korvan::engine::tests

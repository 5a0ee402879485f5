// Callbacks bound to the engine that handed them over, the per-engine event slots of shared script
// objects, the attachment order, and the named-component look-ups.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "blocks/BlocksAction.h"
#include "blocks/BlocksExtensions.h"
#include "blocks/BlocksSpotAttachmentManager.h"
#include "blocks/tests/TestHost.h"

using namespace korvan;
using namespace korvan::blocks;
using namespace korvan::blocks::testing;

namespace {

// Builds the script text through the JSON library, so quotes and newlines in the init code are
// escaped and the tests can write plain script.
std::string Script(const std::string& init) { return nlohmann::json{{"globalEvents", {{"init", init}}}}.dump(); }

// `listen(fn)` sets the shared slot for the calling engine, `stop()` clears it, `who()` notes the
// engine current when it is called.
struct SlotModule final : BlocksAPIBaseModule {
    explicit SlotModule(IBlocksController& controller) : BlocksAPIBaseModule(controller), slot(controller) {}
    std::vector<Mapping> Register() override {
        return {FuncMap{"listen",
                        [this](HostCall& call) {
                            // The function is copied into the callback because the callback runs
                            // later, from slot.Invoke, when the HostCall reference is no longer
                            // valid.
                            auto function = call.Function(0);
                            slot.Set([function](const ScriptValue& value) { function->Call({value}); });
                        }},
                FuncMap{"stop", [this](HostCall&) { slot.Unset(); }},
                FuncMap{"who", [this](HostCall&) { calls.push_back(engine()->codeSpotName()); }}};
    }
    // One slot object serves the calls of both engines in a test. Neither listen nor stop passes
    // an engine, so the slot has to find the caller itself.
    BlocksEngineAction<ScriptValue> slot;
    std::vector<std::string> calls;
};

// The factory fills the caller's pointer when it is called, so the pointer must outlive that call
// and is null until then. It does not own the module: it stays usable only while a holder of the
// returned shared_ptr lives.
std::vector<ModuleFactory> WithSlot(SlotModule*& module) {
    auto modules = DefaultModules();
    modules.push_back([&module](IBlocksController& controller) {
        auto made = std::make_shared<SlotModule>(controller);
        module = made.get();
        return made;
    });
    return modules;
}

}  // namespace

TEST(BlocksEngineActionTest, EachEngineKeepsOneCallbackAndRunsWithItselfCurrent) {
    SlotModule* module = nullptr;
    TestHost host(WithSlot(module));
    // A listens twice. If the first callback were still in place, A's list would also hold 'first
    // 7'.
    auto& a = host.Engine(Script("var got = []; listen(function(v) { got.push('first ' + v); });"
                                 "listen(function(v) { who(); got.push(v); });"),
                          "A");
    auto& b = host.Engine(Script("var got = []; listen(function(v) { who(); got.push(v); });"), "B");
    EXPECT_TRUE(module->slot.IsSet());

    // With no engine current, the names noted by who() can only come from the slot making the
    // engine of each callback current.
    host.current = nullptr;
    module->slot.Invoke(7);
    EXPECT_EQ(a.Evaluate("got"), ScriptValue::parse("[7]"));  // the second callback replaced the first
    EXPECT_EQ(b.Evaluate("got"), ScriptValue::parse("[7]"));
    EXPECT_EQ(module->calls, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(host.current, nullptr);  // the previous context is back

    // Run by B, stop() removes B's callback alone. IsSet stays true because A still has one, and
    // the next Invoke(8) reaches only A's list.
    b.ExecuteScript("stop();");
    EXPECT_TRUE(module->slot.IsSet());
    module->slot.Invoke(8);
    EXPECT_EQ(a.Evaluate("got"), ScriptValue::parse("[7, 8]"));
    EXPECT_EQ(b.Evaluate("got"), ScriptValue::parse("[7]"));
    a.ExecuteScript("stop();");
    EXPECT_FALSE(module->slot.IsSet());
}

TEST(BlocksEngineActionTest, ACallbackMayChangeTheSlotWhileItRunsAndAnErrorReachesTheCaller) {
    SlotModule* module = nullptr;
    TestHost host(WithSlot(module));
    // This callback removes its own entry while the slot is going through its callbacks, so Invoke
    // must cope with a slot that changes under it.
    auto& a = host.Engine(Script("var runs = 0; listen(function() { runs++; stop(); });"), "A");
    host.Engine(Script("listen(function() { throw new Error('boom'); });"), "B");
    auto& c = host.Engine(Script("var runs = 0; listen(function() { runs++; });"), "C");

    // C is current beforehand so that the check after the throw can tell a restored engine from
    // one merely reset to null.
    host.current = &c;
    EXPECT_THROW(module->slot.Invoke(nullptr), ScriptError);
    EXPECT_EQ(host.current, &c);
    EXPECT_EQ(a.Evaluate("runs"), 1);
    EXPECT_EQ(c.Evaluate("runs"), 0);  // the error stopped the round
}

TEST(BlocksActionTest, NeedsARunningEngineAndACallback) {
    TestHost host;
    auto& engine = host.Engine("");
    host.current = nullptr;
    try {
        // The callback here is valid, which leaves the missing engine as the one possible cause.
        // The second attempt swaps this round: an engine is current and the callback is null.
        BlocksAction<> action([] {}, host);
        FAIL() << "made without an engine";
    } catch (const MissingArgumentError& error) {
        EXPECT_EQ(error.argument, "engine");
    }
    host.current = &engine;
    try {
        BlocksAction<int> action(nullptr, host);
        FAIL() << "made without a callback";
    } catch (const MissingArgumentError& error) {
        EXPECT_EQ(error.argument, "action");
    }

    BlocksEngine* seen = nullptr;
    // The action binds to the engine that is current now. Although current is cleared before
    // Invoke, the callback sees that engine again, and afterwards the null context is put back.
    BlocksAction<int> action([&](int) { seen = host.current; }, host);
    host.current = nullptr;
    EXPECT_TRUE(action.Invoke(3));
    EXPECT_EQ(seen, &engine);
    EXPECT_EQ(host.current, nullptr);
}

TEST(BlocksSpotAttachmentManagerTest, TransformsUpdateAfterWhatTheyFollowInEitherAttachOrder) {
    TestHost host;
    auto a = engine::GameObject::Create("A"), b = engine::GameObject::Create("B"), c = engine::GameObject::Create("C");
    const engine::Ref<engine::Transform> ta = &a->GetTransform(), tb = &b->GetTransform(), tc = &c->GetTransform();
    std::vector<std::string> order;
    // Each callback records the follower's prefix and the name of the leader it was given, for
    // example "C-on-" and "B" as "C-on-B". The list is held by reference and is shared by the
    // managers below.
    const auto note = [&order](const char* name) {
        return [&order, name](engine::Transform& parent) { order.push_back(name + parent.GetGameObject().Name()); };
    };
    // C follows B and B follows A. With C attached first, updating in plain attachment order would
    // place C from B's old position, before B had moved.
    for (bool childFirst : {true, false}) {
        BlocksSpotAttachmentManager manager;
        if (childFirst) {
            manager.Attach(tc, tb, note("C-on-"));
            manager.Attach(tb, ta, note("B-on-"));
        } else {
            manager.Attach(tb, ta, note("B-on-"));
            manager.Attach(tc, tb, note("C-on-"));
        }
        order.clear();
        manager.UpdateSpots();
        EXPECT_EQ(order, (std::vector<std::string>{"B-on-A", "C-on-B"})) << childFirst;

        // Detach takes the follower and returns true only if it was attached. A second call for B
        // finds nothing, and A is just a leader. C keeps following B after B itself is let go.
        EXPECT_TRUE(manager.Detach(tb));
        EXPECT_FALSE(manager.Detach(tb));
        EXPECT_FALSE(manager.Detach(ta));
        order.clear();
        manager.UpdateSpots();
        EXPECT_EQ(order, (std::vector<std::string>{"C-on-B"}));
    }

    // A follower whose leader was destroyed is left where it is.
    BlocksSpotAttachmentManager manager;
    manager.Attach(tc, tb, note("C-on-"));
    engine::Object::DestroyImmediate(b);
    order.clear();
    manager.UpdateSpots();
    // The callback is skipped entirely, so it is not handed a reference to a destroyed transform.
    EXPECT_TRUE(order.empty());
}

TEST(BlocksExtensionsTest, NamedComponentsAndParents) {
    TestHost host;
    auto root = engine::GameObject::Create("Root");
    auto containing = engine::GameObject::Create("the door", &root->GetTransform());
    auto starting = engine::GameObject::Create("  Door frame ", &root->GetTransform());
    auto exact = engine::GameObject::Create("DOOR", &starting->GetTransform());
    // Searches below Root with the fourth argument fixed to false, and turns an empty result into
    // "none" so that the cases compare as plain text.
    const auto find = [&](std::string_view name, bool caseSensitive, bool fuzzy) -> std::string {
        auto found = BlocksExtensions::GetComponentByName<engine::Transform>(root.Get(), name, caseSensitive, false,
                                                                            fuzzy);
        return found ? found->GetGameObject().Name() : "none";
    };
    // All three names contain "door" when case is ignored, but the full match wins although it
    // lies deepest in the tree.
    EXPECT_EQ(find("door", false, true), "DOOR");
    // DOOR drops out because of its case. The starts-with step still accepts "  Door frame " for
    // "door", so it ignores both the leading spaces and the letter case, even with caseSensitive
    // set.
    EXPECT_EQ(find("door", true, true), "  Door frame ");  // starts-with wins over contains
    // No name starts with "oor", so the contains step decides, and the first child that holds it
    // is returned.
    EXPECT_EQ(find("oor", false, true), "the door");
    EXPECT_EQ(find("door", true, false), "none");
    EXPECT_EQ(find("window", false, true), "none");
    EXPECT_EQ(BlocksExtensions::GetComponentsByName<engine::Transform>(root.Get(), "door").size(), 1u);

    // Once inactive, DOOR is no longer found by a full-name search whose fourth argument is false.
    exact->SetActive(false);
    EXPECT_EQ(find("door", false, false), "none");
    EXPECT_TRUE(BlocksExtensions::GetComponentByName<engine::Transform>(root.Get(), "door", false, true));

    // A name makes the search climb past the direct parent, here from DOOR over the door frame to
    // Root, ignoring case. Without a name the nearest parent is returned, not the object's own
    // transform.
    EXPECT_EQ(BlocksExtensions::GetParent<engine::Transform>(exact.Get(), "root")->GetGameObject().Name(), "Root");
    EXPECT_EQ(BlocksExtensions::GetParent<engine::Transform>(exact.Get())->GetGameObject().Name(), "  Door frame ");
    EXPECT_FALSE(BlocksExtensions::GetParent<engine::Transform>(exact.Get(), "nothing"));
    EXPECT_FALSE(BlocksExtensions::GetParent<engine::Transform>(root.Get()));
    EXPECT_THAT(host.infos, ::testing::Contains("No parent available."));

    EXPECT_FALSE(BlocksExtensions::HasValue(ScriptValue()));
    // Null and a default-made value both count as no value, while 0 counts as one: the test is for
    // presence, not for truth as a script would judge it.
    EXPECT_FALSE(BlocksExtensions::HasValue(nullptr));
    EXPECT_TRUE(BlocksExtensions::HasValue(ScriptValue(0)));
    EXPECT_EQ(BlocksExtensions::Abs(Vector3(-1, 2, -3)), Vector3(1, 2, 3));
}

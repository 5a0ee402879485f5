// The action handler slots: the host's handler before the runtime's default before the null
// handler, and the space input model's gate.

#include <gtest/gtest.h>

#include "core/actions/ActionHandlerManagers.h"
#include "core/input/SpaceInputModel.h"

using namespace korvan;

namespace {

struct RecordingSwitch final : ISpaceSwitchActionHandler {
    void HandleSwitchSpaceAction(const Guid& id) override { last = id; }
    Guid last;
};

}  // namespace

TEST(ActionHandlerManagers, NullHandlersRefuseEveryCallNamingTheMissingHandler) {
    OpenUrlActionHandlerManager links;
    QuestionActionHandlerManager questions;
    SpaceSwitchActionManager switches;
    try {
        links.Handler()->HandleOpenUrlAction("https://korvan.test");
        FAIL();
    } catch (const NotImplementedException& error) {
        EXPECT_STREQ(error.what(), "no IOpenUrlActionHandler assigned");
    }
    try {
        questions.Handler()->HandleQuestionAction(nullptr, nullptr, nullptr);
        FAIL();
    } catch (const NotImplementedException& error) {
        EXPECT_STREQ(error.what(), "no IQuestionActionHandler assigned");
    }
    try {
        switches.Handler()->HandleSwitchSpaceAction(Guid());
        FAIL();
    } catch (const NotImplementedException& error) {
        EXPECT_STREQ(error.what(), "no ISpaceSwitchActionHandler assigned");
    }
}

TEST(ActionHandlerManagers, TheHostsHandlerComesBeforeTheDefault) {
    SpaceSwitchActionManager switches;
    auto fallback = std::make_shared<RecordingSwitch>();
    auto host = std::make_shared<RecordingSwitch>();
    switches.SetDefault(fallback);
    EXPECT_EQ(switches.Handler(), fallback);
    switches.SetHandler(host);
    EXPECT_EQ(switches.Handler(), host);
    switches.SetHandler(nullptr);
    EXPECT_EQ(switches.Handler(), fallback);
    switches.SetDefault(nullptr);
    EXPECT_NE(switches.Handler(), nullptr);  // the null handler, never none
}

TEST(SpaceInputModel, GatedCommandsNeedInputAllowedWhileQueriesAlwaysRun) {
    SpaceInputModel input;
    int clicks = 0;
    (void)input.Clicked().Subscribe([&](const std::shared_ptr<ClickedEventArgs>&) { ++clicks; });
    (void)input.IsSpotClickable().Subscribe([](const std::shared_ptr<IsSpotClickableQueryArgs>& query) {
        query->MarkAsClickable();
    });
    const Guid spot = Guid::NewGuid();
    EXPECT_TRUE(input.Clicked().Execute(std::make_shared<ClickedEventArgs>(nullptr, spot, Vector3(0))));
    input.IsInputAllowed().SetValue(false);
    EXPECT_FALSE(input.Clicked().Execute(std::make_shared<ClickedEventArgs>(nullptr, spot, Vector3(0))));
    EXPECT_FALSE(input.SelectEntered().Execute(std::make_shared<SelectEnteredEventArgs>(nullptr, spot, Vector3(0))));
    EXPECT_EQ(clicks, 1);

    auto query = std::make_shared<IsSpotClickableQueryArgs>(spot);
    EXPECT_FALSE(query->IsClickable());
    EXPECT_TRUE(input.IsSpotClickable().Execute(query));
    EXPECT_TRUE(query->IsClickable());
    EXPECT_TRUE(input.SelectAborted().Execute(std::make_shared<SelectAbortedEventArgs>(nullptr, spot)));
}

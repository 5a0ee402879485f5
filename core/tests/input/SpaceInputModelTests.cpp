// The space input model: which commands the input gate holds back, and the query protocol.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/input/SpaceInputModel.h"

using namespace korvan;

namespace {

struct Pointer final : ISpaceInteractor {
    engine::Ref<engine::Transform> transform() const override { return nullptr; }
};

}  // namespace

TEST(SpaceInputModel, OnlyClicksAndSelectionsWaitForInputToBeAllowed) {
    SpaceInputModel input;
    auto pointer = std::make_shared<Pointer>();
    const Guid spot = Guid::NewGuid();
    std::vector<std::string> heard;
    std::vector<DisposablePtr> subscriptions;
    auto listen = [&](const auto& command, std::string name) {
        subscriptions.push_back(command.Subscribe([&heard, name](const auto&) { heard.push_back(name); }));
    };
    listen(input.SelectEntered(), "entered");
    listen(input.SelectExited(), "exited");
    listen(input.IsSpotSelectable(), "selectable?");
    listen(input.Clicked(), "clicked");
    listen(input.IsSpotClickable(), "clickable?");
    listen(input.SelectAborted(), "aborted");

    struct Case {
        std::string name;
        bool gated;
        std::function<bool()> execute;
    };
    const std::vector<Case> cases = {
        {"entered", true,
         [&] { return input.SelectEntered().Execute(std::make_shared<SelectEnteredEventArgs>(pointer, spot, Vector3(1))); }},
        {"exited", true, [&] { return input.SelectExited().Execute(std::make_shared<SelectExitedEventArgs>(pointer)); }},
        {"selectable?", false,
         [&] { return input.IsSpotSelectable().Execute(std::make_shared<IsSpotSelectableQueryArgs>(spot)); }},
        {"clicked", true,
         [&] { return input.Clicked().Execute(std::make_shared<ClickedEventArgs>(pointer, spot, Vector3(1))); }},
        {"clickable?", false,
         [&] { return input.IsSpotClickable().Execute(std::make_shared<IsSpotClickableQueryArgs>(spot)); }},
        {"aborted", false,
         [&] { return input.SelectAborted().Execute(std::make_shared<SelectAbortedEventArgs>(pointer, spot)); }},
    };
    for (const bool allowed : {true, false}) {
        input.IsInputAllowed().SetValue(allowed);
        for (const auto& c : cases) {
            heard.clear();
            const bool runs = allowed || !c.gated;
            EXPECT_EQ(c.execute(), runs) << c.name << " allowed " << allowed;
            EXPECT_EQ(heard, runs ? std::vector<std::string>{c.name} : std::vector<std::string>{}) << c.name;
        }
    }
    for (auto& subscription : subscriptions) subscription->Dispose();
}

TEST(SpaceInputModel, AQueryIsAnsweredYesByAnyAnswererAndNoByDefault) {
    SpaceInputModel input;
    const Guid known = Guid::NewGuid(), other = Guid::NewGuid();
    // Two answerers of the same spot, and one that knows no spot; none can take a yes back.
    auto first = input.IsSpotClickable().Subscribe([&](const std::shared_ptr<IsSpotClickableQueryArgs>& query) {
        if (query->SpotUuid == known) query->MarkAsClickable();
    });
    auto second = input.IsSpotClickable().Subscribe([&](const std::shared_ptr<IsSpotClickableQueryArgs>& query) {
        if (query->SpotUuid == known) query->MarkAsClickable();
    });
    auto selectable = input.IsSpotSelectable().Subscribe([&](const std::shared_ptr<IsSpotSelectableQueryArgs>& query) {
        if (query->SpotUuid == known) query->MarkAsSelectable();
    });

    auto clickable = std::make_shared<IsSpotClickableQueryArgs>(known);
    input.IsSpotClickable().Execute(clickable);
    EXPECT_TRUE(clickable->IsClickable());
    auto unknown = std::make_shared<IsSpotClickableQueryArgs>(other);
    input.IsSpotClickable().Execute(unknown);
    EXPECT_FALSE(unknown->IsClickable());
    auto select = std::make_shared<IsSpotSelectableQueryArgs>(known);
    input.IsInputAllowed().SetValue(false);  // questions are asked anyway
    input.IsSpotSelectable().Execute(select);
    EXPECT_TRUE(select->IsSelectable());
    for (auto* subscription : {&first, &second, &selectable}) (*subscription)->Dispose();
}

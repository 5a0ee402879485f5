/*
 * Reads the members shared by the spot types and derives from them the one action a tap runs. The
 * raw button fields are filled first, then DeriveClickAction picks an action by type and by
 * priority and stores it in clickAction_. GetActions and ClickAction only hand out that stored
 * result.
 */
#include "core/data/SpotResponse.h"

#include "core/data/OpenUrlActionResponse.h"
#include "core/data/QuestionActionResponse.h"
#include "core/data/SpaceSwitchActionResponse.h"
#include "core/data/ToggleSpotsActionResponse.h"
#include "platform/json/JsonFields.h"

namespace korvan {
namespace {

std::string TrimBlanks(const std::string& text) {
    static constexpr const char* blanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(blanks);
    // Empty or all-blank text has no first character to keep; without this return, substr would be
    // given npos as its start and throw.
    if (first == std::string::npos) return {};
    // For "  ab " the first kept index is 2 and the last is 3, so 3 - 2 + 1 = 2 characters remain.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

void SpotResponse::Describe(JsonFields<SpotResponse>& fields) {
    fields("enabled", &SpotResponse::enabled_);
    fields("guid", &SpotResponse::Uuid);
    fields("name", &SpotResponse::Name);
    fields("position", &SpotResponse::Position);
    fields("rotation", &SpotResponse::Rotation);
    fields("scale", &SpotResponse::Scale);
    fields("autoShow", &SpotResponse::ShowOnStart);
    fields("lastUpdated", &SpotResponse::LastUpdated);
    fields("buttonUrl", &SpotResponse::clickUrl_);
    fields("buttonSpaceGuid", &SpotResponse::clickSpaceUuid_);
    fields("buttonSpotsOn", &SpotResponse::clickSpotUuidsOn_);
    fields("buttonSpotsOff", &SpotResponse::clickSpotUuidsOff_);
    fields("question", &SpotResponse::question_);
    fields("type", &SpotResponse::type_);
    // Has to run after the fields are filled, since the choice depends on the type, the buttons
    // and the question together.
    fields.AfterRead(&SpotResponse::DeriveClickAction);
}

void SpotResponse::DeriveClickAction() {
    switch (SpotType()) {
        case 2:   // video
        case 8:   // holo presenter
        case 15:  // video portal
            return;
        case 3:  // question: its image is the button that asks
            // An incomplete question leaves the spot without a click action: the return below
            // keeps it from falling back to a link, space switch or toggle.
            if (question_ && !question_->Uuid().IsEmpty() && !question_->Answers().empty()) {
                question_->FinishedSpotsOn = clickSpotUuidsOn_;
                question_->FinishedSpotsOff = clickSpotUuidsOff_;
                clickAction_ = question_;
            }
            return;
        default:
            break;
    }
    if (clickUrl_ && !clickUrl_->empty()) {
        std::string url = TrimBlanks(*clickUrl_);
        // Text with a colon, such as "mailto:x", is taken to have its scheme already and gets no
        // prefix.
        if (url.find(':') == std::string::npos) url = "https://" + url;
        clickUrl_ = url;  // kept completed, so a written record reads back the same
        clickAction_ = std::make_shared<OpenUrlActionResponse>(std::move(url));
        return;
    }
    // An empty id counts like a missing one, so the toggle lists below still get their turn.
    if (clickSpaceUuid_ && !clickSpaceUuid_->IsEmpty()) {
        clickAction_ = std::make_shared<SpaceSwitchActionResponse>(*clickSpaceUuid_);
        return;
    }
    if (clickSpotUuidsOn_.empty() && clickSpotUuidsOff_.empty()) return;
    clickAction_ = std::make_shared<ToggleSpotsActionResponse>(clickSpotUuidsOn_, clickSpotUuidsOff_);
}

Bounds SpotResponse::GetBounds() const { return Bounds(Position, Vector3(0.0f)); }

bool SpotResponse::GetActions(std::vector<std::shared_ptr<ActionResponse>>& actions) const {
    if (!clickAction_) return false;
    // Appends the stored pointer, so repeated calls give the same action object, not copies.
    actions.push_back(clickAction_);
    return true;
}

bool SpotResponse::ValidateAssets() const { return true; }

}  // namespace korvan

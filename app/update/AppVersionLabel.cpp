/*
 * Writes the text once in Awake, so Construct must run earlier for the container's version to
 * show.
 */
#include "app/update/AppVersionLabel.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace korvan::app {

void AppVersionLabel::Construct(di::InjectContext& context) {
    // Without a bound version, the constructor's one stays.
    if (auto version = context.TryResolve<GitAppVersion>()) version_ = std::move(version);
}

void AppVersionLabel::Awake() {
    auto label = GetGameObject().GetComponent<ui::Text>();
    if (!label) return;
    label->SetText(version_ ? version_->GetFormattedVersion() : engine::Application::Version());
}

}  // namespace korvan::app

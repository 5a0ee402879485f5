#pragma once
// The settings assets through which the app's configuration hands the AI services their
// addresses and keys: registered as resources under "Korvan", found by the settings provider.

#include <memory>
#include <string>

#include "core/settings/SettingsAsset.h"
#include "spots/ai-avatar/OpenAI_API.h"
#include "spots/ai-avatar/SpeechTTS_API.h"

namespace korvan::ai {

// Carries one settings object of type T, shared by every spot that reads it.
template <class T>
class AIServiceSettingsAsset final : public SettingsAsset<T> {
public:
    AIServiceSettingsAsset(std::string name, std::shared_ptr<T> settings)
        : SettingsAsset<T>(std::move(name)), settings_(settings ? std::move(settings) : std::make_shared<T>()) {}
    std::shared_ptr<T> Settings() const override { return settings_; }

private:
    std::shared_ptr<T> settings_;
};

using OpenAISettingsAsset = AIServiceSettingsAsset<OpenAISettings>;
using MicrosoftSpeechSettingsAsset = AIServiceSettingsAsset<MicrosoftSpeechSettings>;

}  // namespace korvan::ai

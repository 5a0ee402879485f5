#pragma once
// The AI avatar's speech-synthesis client: texts to SSML with a voice chosen from a language code
// and voice number, and the raw PCM answer handed to an audio player.

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Event.h"
#include "spots/ai-avatar/AIWebRequest.h"
#include "spots/ai-avatar/IAudioPlayer.h"

namespace korvan::ai {

// Where the speech service is and who calls it. The key is a secret: it goes only into the request
// header, never into a log line or an error text.
struct MicrosoftSpeechSettings {
    // The output format asked for: what the audio player plays.
    static constexpr const char* Format = "raw-16khz-16bit-mono-pcm";

    std::string Key;                   // the subscription key
    std::string Region = "westeurope";  // the service region, which selects the endpoint host
    // The endpoint of the region; empty: "https://<Region>.tts.speech.microsoft.com/cognitiveservices/v1".
    std::string Address;
    std::string Voice = "nl-NL-ColetteNeural";
    std::string Gender = "Female";
    std::string Locale = "nl-NL";
    double TimeoutSeconds = 30;  // each request; 0: none

    // Address, or the region's endpoint when it is empty.
    std::string Endpoint() const;
};

// The voice a language code and voice number select.
struct SpeechVoice {
    std::string locale, name, gender;
};
SpeechVoice SelectVoice(const std::optional<std::string>& languageCode, std::optional<int> voice,
                        const MicrosoftSpeechSettings& defaults);
// The SSML document that speaks `text` (XML special characters escaped) in `voice`.
std::string SpeechDocument(const std::string& text, const SpeechVoice& voice);

// One per AI avatar spot; main thread only. It keeps one request object for its whole life, so a
// Speak within half a second of the previous accepted one is dropped with a warning.
class SpeechTTS_API : public BaseRESTAPI {
public:
    // `audioPlayer` must outlive the client.
    SpeechTTS_API(std::shared_ptr<const MicrosoftSpeechSettings> settings, IAudioPlayer& audioPlayer);
    ~SpeechTTS_API() override;
    SpeechTTS_API(const SpeechTTS_API&) = delete;
    SpeechTTS_API& operator=(const SpeechTTS_API&) = delete;

    void Speak(const std::string& text, const std::optional<std::string>& languageCode, std::optional<int> voice);
    // Aborts the request in flight and stops the playback.
    void Abort() override;
    // Raised when the player's audio has ended by itself.
    engine::IEvent<>& OnFinishedPlaying() { return onFinishedPlaying_; }

private:
    void FinishedPlaying() { onFinishedPlaying_.Invoke(); }

    std::shared_ptr<const MicrosoftSpeechSettings> settings_;
    IAudioPlayer& audioPlayer_;
    engine::Event<> onFinishedPlaying_;
    DisposablePtr playerSubscription_;
};

}  // namespace korvan::ai

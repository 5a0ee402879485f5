/*
 * Turns text into speech: Speak picks a voice, wraps the escaped text in an SSML document and
 * posts it, and the audio bytes that come back go straight to the player. One request object,
 * created in the constructor, serves every Speak. The player's end-of-playback event is passed on
 * through this class's own event, by a subscription that lasts as long as the client.
 */
#include "spots/ai-avatar/SpeechTTS_API.h"

#include <array>
#include <string_view>

#include "platform/engine/Log.h"

namespace korvan::ai {

namespace {

struct VoiceRow {
    std::string_view code;
    std::array<std::string_view, 3> names;  // for voice numbers 0, 1 and 2
};

// SelectVoice compares the codes exactly, so "en" does not find the "EN" row. Each row needs a
// name for all three numbers, as the number is used directly as an index.
constexpr VoiceRow kVoices[] = {
    {"EN", {"en-US-JennyNeural", "en-US-GuyNeural", "en-US-BlueNeural"}},
    {"NL", {"nl-NL-ColetteNeural", "nl-BE-ArnaudNeural", "nl-NL-FennaNeural"}},
    {"AR", {"ar-SA-ZariyahNeural", "ar-SA-HamedNeural", "ar-SA-HamedNeural"}},
    {"ES", {"es-ES-ElviraNeural", "es-ES-AlvaroNeural", "es-ES-AlvaroNeural"}},
    {"FR", {"fr-FR-DeniseNeural", "fr-FR-HenriNeural", "fr-FR-HenriNeural"}},
    {"PT", {"pt-PT-RaquelNeural", "pt-PT-DuarteNeural", "pt-PT-DuarteNeural"}},
    {"HI", {"hi-IN-SwaraNeural", "hi-IN-MadhurNeural", "hi-IN-MadhurNeural"}},
    {"ZH", {"zh-CN-XiaoxiaoNeural", "zh-CN-YunxiNeural", "zh-CN-YunxiNeural"}},
};

// Works byte by byte, which leaves UTF-8 intact because the bytes of multi-byte characters never
// equal these ASCII signs. Text that is already escaped is escaped again: "&amp;" becomes
// "&amp;amp;".
std::string EscapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string MicrosoftSpeechSettings::Endpoint() const {
    if (!Address.empty()) return Address;
    return "https://" + Region + ".tts.speech.microsoft.com/cognitiveservices/v1";
}

// Starts from the defaults, lets the language code replace locale and name, then lets a voice
// number from 0 to 2 replace gender and name. "EN" with 1 ends as en-US, en-US-GuyNeural, Male;
// without a number it stays en-US-JennyNeural with the default gender.
SpeechVoice SelectVoice(const std::optional<std::string>& languageCode, std::optional<int> voice,
                        const MicrosoftSpeechSettings& defaults) {
    SpeechVoice selected{defaults.Locale, defaults.Voice, defaults.Gender};
    const std::string code = languageCode.value_or(std::string());
    if (code == "EN") selected = {"en-US", "en-US-JennyNeural", selected.gender};
    else if (code == "NL") selected = {"nl-NL", "nl-NL-ColetteNeural", selected.gender};
    if (voice && *voice >= 0 && *voice <= 2) {
        selected.gender = *voice == 1 ? "Male" : "Female";
        for (const auto& row : kVoices)
            if (row.code == code) selected.name = std::string(row.names[static_cast<size_t>(*voice)]);
    }
    return selected;
}

// Only the text is escaped. The voice's fields go in as they are, so they must not contain a
// single quote or markup.
std::string SpeechDocument(const std::string& text, const SpeechVoice& voice) {
    return "<speak version='1.0' xml:lang='" + voice.locale + "'><voice xml:lang='" + voice.locale + "' xml:gender='" +
           voice.gender + "' name='" + voice.name + "'>" + EscapeXml(text) + "</voice></speak>";
}

SpeechTTS_API::SpeechTTS_API(std::shared_ptr<const MicrosoftSpeechSettings> settings, IAudioPlayer& audioPlayer)
    : settings_(settings ? std::move(settings) : std::make_shared<MicrosoftSpeechSettings>()), audioPlayer_(audioPlayer) {
    // The endpoint is fixed here for the client's lifetime, whereas the key is read from the
    // settings at each Speak.
    webRequest = std::make_shared<WebRequest>(settings_->Endpoint());
    webRequest->Timeout(settings_->TimeoutSeconds);
    playerSubscription_ = audioPlayer_.OnFinishedPlaying().Subscribe([this] { FinishedPlaying(); });
}

// The player outlives the client, so without this its event would call into a destroyed object.
SpeechTTS_API::~SpeechTTS_API() { playerSubscription_->Dispose(); }

void SpeechTTS_API::Speak(const std::string& text, const std::optional<std::string>& languageCode,
                          std::optional<int> voice) {
    WebRequest& request = *webRequest;
    request.Header("Ocp-Apim-Subscription-Key", settings_->Key)
        .Header("Content-Type", "application/ssml+xml")
        .Header("X-Microsoft-OutputFormat", MicrosoftSpeechSettings::Format);
    const std::string document = SpeechDocument(text, SelectVoice(languageCode, voice, *settings_));
    // The body is the document's bytes without a terminating zero.
    request.Payload(std::vector<std::uint8_t>(document.begin(), document.end()));
    request.OnComplete([this](const WebResult& result) {
        Log::Info("Result: {} bytes of speech", result.size);
        audioPlayer_.Play(result.data);
    });
    request.Post();
}

void SpeechTTS_API::Abort() {
    // The request is aborted before the player is stopped, so that its answer does not start
    // playback again afterwards.
    BaseRESTAPI::Abort();
    audioPlayer_.StopPlayback();
}

}  // namespace korvan::ai

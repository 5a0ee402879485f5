/*
 * Gives scripts access to spots with content of their own: code spots, questions, 3D text and AI
 * avatars. Each spot class here builds on BlocksSpot and appends its own entries to the base's
 * Members or Properties, and most of those calls end in the spot's model or, for a code spot, in
 * that spot's engine. Events run the other way: a constructor subscribes to the model, and the
 * subscription forwards to a slot that scripts fill or clear through SetTextHandler and
 * SetHandler. The subscriptions sit in the disposables of the module handed to the constructor and
 * capture `this`, so the object has to live as long as they do. The last part describes the same
 * entries for the script documentation.
 */
#include "blocks/api/ContentSpots.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "blocks/BlocksEngine.h"
#include "blocks/api/ScriptArguments.h"
#include "blocks/api/ScriptVectors.h"
#include "blocks/api/SpaceModule.h"
#include "blocks/api/SpotMaterial.h"
#include "blocks/api/documentation/DocBuilders.h"
#include "core/data/QuestionActionResponse.h"
#include "core/spots/SpotCapabilities.h"
#include "platform/engine/Log.h"
#include "spots/ai-avatar/AIAvatarSpot.h"
#include "spots/code/BlocksCodeSpotModel.h"
#include "spots/text3d/Text3DSpot.h"

namespace korvan::blocks {
namespace {

// The material colour that holds the letters' colour. The color property, ToString and the reset
// callback of the text spot must use the same key, or a reset would restore a different colour
// from the one scripts change.
constexpr const char* kMainColor = "_Color";

// Insists on a real string, so setVar(5, 1) is a script error instead of a write to a global
// called "5". `what` is the script function's name and opens the message.
std::string NameArgument(const HostCall& call, const char* what) {
    if (!call.IsString(0)) throw ScriptThrow(std::string(what) + " takes the name of a global of the code spot.");
    return call.String(0);
}

// Stores the calling engine's handler (a function taking the event's text, or none), or removes it
// for null; anything else is a script error.
void SetTextHandler(BlocksEngineAction<ScriptValue>& slot, HostCall& call, const char* what) {
    // Null is tested before the function is read, because it is a valid request to remove the
    // handler and must not end in the error below.
    if (call.IsNullOrUndefined(0)) {
        slot.Unset();
        return;
    }
    auto callback = call.Function(0);
    if (!callback) throw ScriptThrow(std::string(what) + " takes a function, or null.");
    // The function is copied into the closure, since the handler runs long after `call` has ended.
    // The value is passed on untouched, so the slot can carry an object as well as text.
    slot.Set([callback](const ScriptValue& value) { callback->Call({value}); });
}

// The counterpart of SetTextHandler for events without a payload: the slot has no parameter and
// the script's function is called with no arguments. Null and wrong types are treated the same
// way.
void SetHandler(BlocksEngineAction<>& slot, HostCall& call, const char* what) {
    if (call.IsNullOrUndefined(0)) {
        slot.Unset();
        return;
    }
    auto callback = call.Function(0);
    if (!callback) throw ScriptThrow(std::string(what) + " takes a function, or null.");
    slot.Set([callback] { callback->Call(); });
}

// Runs a model event's handlers; a failing handler is logged, as the event's sender cannot act on it.
template <class F>
void RunHandlers(const std::string& spotName, const char* event, F&& run) {
    // `run` is called before this function returns, so callers may pass lambdas that capture their
    // locals by reference. Catching everything keeps a script's exception from unwinding through
    // the model code that raised the event.
    try {
        run();
    } catch (...) {
        Log::Error("A script's {} handler of spot '{}' failed: {}", event, spotName,
                   Log::Describe(std::current_exception()));
    }
}

// The g format keeps up to six significant digits and drops trailing zeros: (1.5, 0, -2) is
// written just so, while 1234567 becomes 1.23457e+06.
std::string Vector(const Vector3& v) { return fmt::format("({:g}, {:g}, {:g})", v.x, v.y, v.z); }

}  // namespace

// --- BlocksCodeSpot -----------------------------------------------------------------------------

BlocksCodeSpot::BlocksCodeSpot(SpaceModule& module, std::shared_ptr<BlocksCodeSpotModel> model)
    : BlocksSpot(module, model), codeSpot_(std::move(model)) {}

// Finds the engine of this code spot on demand. A failed lookup leaves engine_ null, so the next
// call tries again; a found engine is kept and not looked up a second time. Callers must handle
// null.
BlocksEngine* BlocksCodeSpot::Engine() {
    auto& controller = module().blocksController();
    // Given before the lookup and on each call, also when engine_ is already known.
    controller.HintCodespotDependency(codeSpot_->Uuid());
    if (!engine_) engine_ = controller.FindReference(codeSpot_->Uuid());
    return engine_;
}

// Without an engine the value is dropped silently; the script gets no error and the value is not
// kept for later.
void BlocksCodeSpot::SetVar(const std::string& name, const ScriptValue& value) {
    if (auto* engine = Engine()) engine->SetValue(name, value);
}

// The name is evaluated as script in the other engine, so an expression such as "score + 1" yields
// its result too. Without an engine the result is an empty value.
ScriptValue BlocksCodeSpot::GetVar(const std::string& name) {
    auto* engine = Engine();
    return engine ? engine->Evaluate(name) : ScriptValue();
}

// Goes through the controller, which gets the engine as the context of the call, and not straight
// to the engine as SetVar and GetVar do. A missing engine or an empty name gives null.
ScriptValue BlocksCodeSpot::Invoke(const std::string& name, const std::vector<ScriptValue>& parameters) {
    auto* engine = Engine();
    if (!engine || name.empty()) return nullptr;
    return module().blocksController().InvokeJSWithContext(engine, name, parameters);
}

std::vector<std::pair<std::string, HostFunction>> BlocksCodeSpot::Members() {
    auto members = BlocksSpot::Members();
    // The name is checked first, so a bad one throws before anything is written. The call returns
    // null and not the spot, so it cannot be chained.
    members.emplace_back("setVar", [this](HostCall& call) {
        const std::string name = NameArgument(call, "setVar");
        SetVar(name, call.Value(1));
        call.Return(nullptr);
    });
    members.emplace_back("getVar", [this](HostCall& call) { call.Return(GetVar(NameArgument(call, "getVar"))); });
    members.emplace_back("invoke", [this](HostCall& call) {
        // A null name becomes the empty string, for which Invoke returns null; setVar and getVar
        // throw in that case.
        const std::string name = call.IsNullOrUndefined(0) ? std::string() : call.String(0);
        std::vector<ScriptValue> parameters;
        // Argument 0 is the function's name, so the parameters start at 1: invoke("add", 2, 3)
        // passes the two values 2 and 3.
        for (int i = 1; i < call.Count(); ++i) parameters.push_back(call.Value(i));
        call.Return(Invoke(name, parameters));
    });
    return members;
}

// --- Question -----------------------------------------------------------------------------------

std::vector<IBlocksAPIObject::Property> SpotQuestionAnswerParameters::Properties() {
    // Both entries have a getter and an empty setter, as an answer that was given is there to be
    // read. The object carries its own copy of the result for the handler.
    return {{"isCorrect", [this](HostCall& call) { call.Return(isCorrect_); }, {}},
            {"answer", [this](HostCall& call) { call.Return(answer_); }, {}}};
}

SpotQuestion::SpotQuestion(BlocksAPIBaseModule& module, std::shared_ptr<ISpotModel> spotModel,
                           std::shared_ptr<QuestionActionResponse> response)
    : BlocksAPIBaseObject(module),
      spotModel_(std::move(spotModel)),
      response_(std::move(response)),
      onAnswered_(module.blocksController()) {
    // A spot without a response still gets a question object: start works and a handler can be
    // set, but nothing will call it.
    if (!response_) return;
    module.disposables().Add(response_->OnAnswered.Subscribe([this](const QuestionActionResponse::Answer& answer) {
        // Leaves before the parameter object is built when no script listens.
        if (!onAnswered_.IsSet()) return;
        auto parameters = std::make_shared<SpotQuestionAnswerParameters>(answer.IsCorrect(), answer.Content());
        // The record is needed just for the spot's name in the error log. It can be absent, and
        // then the name is left empty and the handler still runs.
        const auto record = spotModel_->AbstractResponse();
        RunHandlers(record ? record->Name : std::string(), "onAnswered", [&] { onAnswered_.Invoke(HostObjectValue(parameters)); });
    }));
}

// Opens the question by executing the model's Click command. A model that is not clickable is
// passed over without an error.
void SpotQuestion::Start() {
    if (auto* clickable = dynamic_cast<IClickableSpotModel*>(spotModel_.get())) clickable->Click().Execute();
}

std::vector<std::pair<std::string, HostFunction>> SpotQuestion::Members() {
    return {{"start", [this](HostCall& call) {
                 Start();
                 call.ReturnThis();
             }},
            {"onAnswered", [this](HostCall& call) {
                 // SetTextHandler fits here although the payload is an object: it forwards
                 // whatever ScriptValue the slot is invoked with, here the
                 // SpotQuestionAnswerParameters.
                 SetTextHandler(onAnswered_, call, "onAnswered");
                 call.ReturnThis();
             }}};
}

// The base class is initialised before question_, so it receives the model pointer before the move
// empties it; keep the copy in the base call. The question is made in the question module, and so
// its subscription ends with that module's disposables and not with the Space module's.
BlocksQuestionSpot::BlocksQuestionSpot(SpaceModule& module, std::shared_ptr<ISpotModel> spotModel,
                                       BlocksAPIBaseModule& questionModule,
                                       std::shared_ptr<QuestionActionResponse> response)
    : BlocksSpot(module, spotModel),
      question_(BlocksAPIBaseObject::Make<SpotQuestion>(questionModule, std::move(spotModel), std::move(response))) {}

std::vector<IBlocksAPIObject::Property> BlocksQuestionSpot::Properties() {
    auto properties = BlocksSpot::Properties();
    // Each read returns the same question object, so a handler set through one read is still there
    // at the next.
    properties.push_back({"question", [this](HostCall& call) { call.ReturnObject(question_); }, {}});
    return properties;
}

// --- BlocksText3DSpot ---------------------------------------------------------------------------

BlocksText3DSpot::BlocksText3DSpot(SpaceModule& module, std::shared_ptr<Text3DSpotModel> model,
                                   std::function<void(BlocksText3DSpot&)> onTextChanged)
    : BlocksSpot(module, model), text3d_(std::move(model)) {
    // The callback is optional; an empty std::function must not enter the list, as calling it
    // would throw.
    if (onTextChanged) onTextChanged_.push_back(std::move(onTextChanged));
    module.disposables().Add(text3d_->OnTextUpdated().Subscribe([this](const rx::Unit&) {
        // Iterates over a copy, so a callback that changes onTextChanged_ while it runs does not
        // invalidate the loop.
        const auto callbacks = onTextChanged_;
        for (const auto& callback : callbacks) callback(*this);
    }));
    // A reset of the materials returns the letters to the colour of the spot's record.
    OnPostReset.push_back([this] {
        // NewMaterial returns none for a spot without materials, and then there is no colour to
        // restore. The colour comes from the model, which the color property does not write to, so
        // it still holds the value from before the script's changes.
        if (auto material = NewMaterial()) material->SetColor(kMainColor, text3d_->Color().Value());
    });
}

std::vector<IBlocksAPIObject::Property> BlocksText3DSpot::Properties() {
    auto properties = BlocksSpot::Properties();
    properties.push_back({"text", [this](HostCall& call) { call.Return(text3d_->Text().Value()); },
                          [this](HostCall& call) {
                              // Null clears the text. The new text goes to the model, which is
                              // also where the getter and ToString read it.
                              text3d_->Text().SetValue(call.IsNullOrUndefined(0) ? std::string() : call.String(0));
                          }});
    // Works on the spot's material and not on the model's colour. That is why a script's colour is
    // temporary: the callback in OnPostReset overwrites it from the model after a reset.
    properties.push_back({"color",
                          [this](HostCall& call) {
                              const auto color = NewMaterial()->GetColor(kMainColor);
                              call.Return(color ? ToScript(*color) : ScriptValue());
                          },
                          [this](HostCall& call) {
                              // Null leaves the colour as it is, unlike the text property, where
                              // null empties the text. Other values that cannot be read as a
                              // colour are a script error.
                              if (call.IsNullOrUndefined(0)) return;
                              const auto color = ReadColor(call.Value(0));
                              if (!color) throw ScriptThrow("color takes a colour (r, g, b, a).");
                              NewMaterial()->SetColor(kMainColor, *color);
                          }});
    return properties;
}

// Extends the base format with colour and text. Colour channels have three decimals, for example
// RGBA(1.000, 0.500, 0.000, 1.000), or "null" when the material has no such colour; the rotation
// is given as Euler angles.
std::string BlocksText3DSpot::ToString() {
    const auto color = NewMaterial()->GetColor(kMainColor);
    const std::string colorText =
        color ? fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", color->r, color->g, color->b, color->a) : "null";
    return fmt::format("Text3DSpot '{}': id: {}, position: {}, rotationEuler: {}, color: {}, text: '{}'", name(), id(),
                       Vector(position()), Vector(QuaternionToEuler(rotation())), colorText, text3d_->Text().Value());
}

// --- BlocksAIAvatarSpot -------------------------------------------------------------------------

const std::vector<std::string>& BlocksAIAvatarSpot::LanguageCodes() {
    // Upper case is required here, because SetLanguage converts its argument to upper case before
    // it searches this list. A new code must also be added to the text of the language entry in
    // GetDocumentation.
    static const std::vector<std::string> codes = {"EN", "NL", "AR", "ES", "FR", "PT", "HI", "ZH"};
    return codes;
}

BlocksAIAvatarSpot::BlocksAIAvatarSpot(SpaceModule& module, std::shared_ptr<AIAvatarSpotModel> model)
    : BlocksSpot(module, model),
      avatar_(std::move(model)),
      onUserTranscription_(module.blocksController()),
      onSpeechTranscription_(module.blocksController()),
      onAIResponseTranscription_(module.blocksController()),
      onStartRecording_(module.blocksController()),
      onStopRecording_(module.blocksController()),
      onSpeechFinished_(module.blocksController()) {
    auto& subscriptions = module.disposables();
    // Makes the subscriber for one text event. The returned closure outlives this constructor, so
    // it refers to the slot, which is a member of this object, and `event` must be a string
    // literal. The event names are those scripts use, so that the log matches the script's code.
    const auto text = [this](BlocksEngineAction<ScriptValue>& slot, const char* event) {
        return [this, &slot, event](const ScriptValue& value) {
            if (slot.IsSet()) RunHandlers(name(), event, [&] { slot.Invoke(value); });
        };
    };
    // The same for events without text; the unit value from the model is dropped. The slots were
    // built in the initialiser list, so they exist before a subscription can fire.
    const auto plain = [this](BlocksEngineAction<>& slot, const char* event) {
        return [this, &slot, event](const rx::Unit&) {
            if (slot.IsSet()) RunHandlers(name(), event, [&] { slot.Invoke(); });
        };
    };
    auto userText = text(onUserTranscription_, "onUserTranscription");
    subscriptions.Add(avatar_->OnSTTTranscription().Subscribe([userText](const std::optional<std::string>& words) {
        // The recogniser may report no words at all. The handler is still called, with an empty
        // value, so a script can tell this from an empty text.
        userText(words ? ScriptValue(*words) : ScriptValue());
    }));
    auto speech = text(onSpeechTranscription_, "onSpeechTranscription");
    subscriptions.Add(avatar_->OnSpeechTranscription().Subscribe([speech](const std::string& words) { speech(words); }));
    auto answer = text(onAIResponseTranscription_, "onAIResponse");
    // Scripts know this model event as onAIResponse; the slot and the log use that pairing.
    subscriptions.Add(avatar_->OnGPT_TTSTranscription().Subscribe([answer](const std::string& words) { answer(words); }));
    // The model speaks of recording where scripts speak of listening: start and stop recording
    // arrive as onStartListening and onStopListening.
    subscriptions.Add(avatar_->OnStartRecording().Subscribe(plain(onStartRecording_, "onStartListening")));
    subscriptions.Add(avatar_->OnStopRecording().Subscribe(plain(onStopRecording_, "onStopListening")));
    subscriptions.Add(avatar_->OnSpeechFinished().Subscribe(plain(onSpeechFinished_, "onSpeechFinished")));
}

// Accepts 0, 1 and 2. Anything else is logged and the current voice stays; the script sees no
// exception.
void BlocksAIAvatarSpot::SetVoice(int voice) {
    if (voice < 0 || voice > 2) {
        Log::Error("Invalid voice");
        return;
    }
    avatar().Voice().Set(voice);
}

// Case does not matter: "en" is stored as "EN". An unknown code, including the empty string that
// the language property passes for null, is logged and the current language stays.
void BlocksAIAvatarSpot::SetLanguage(const std::string& code) {
    std::string upper = code;
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto& codes = LanguageCodes();
    if (std::find(codes.begin(), codes.end(), upper) == codes.end()) {
        Log::Error("Invalid language code");
        return;
    }
    avatar().LanguageCode().Set(upper);
}

std::vector<std::pair<std::string, HostFunction>> BlocksAIAvatarSpot::Members() {
    auto members = BlocksSpot::Members();
    // Wraps a body so that the call returns the spot, which lets scripts write
    // ask(...).onAIResponse(...). The startListening and stopListening entries are left unwrapped
    // and set no return value.
    const auto chained = [](std::function<void(HostCall&)> body) -> HostFunction {
        return [body = std::move(body)](HostCall& call) {
            body(call);
            call.ReturnThis();
        };
    };
    const std::vector<std::pair<std::string, HostFunction>> own = {
        {"startListening", [this](HostCall&) {
             // The time limit is read at the moment of the call, so a script has to set
             // maxRecordingTime before startListening for it to count.
             avatar().StartListening().Execute(avatar().MaxRecordingTimeInSeconds().Get());
         }},
        {"stopListening", [this](HostCall&) { avatar().StopListening().Execute(); }},
        {"ask", chained([this](HostCall& call) {
             // A null prompt is sent as empty text. The second argument is the silent mode and is
             // judged by truthiness, so 1 works as well as true.
             avatar().Ask().Execute(AIAvatarAskArgs{call.IsNullOrUndefined(0) ? std::string() : call.String(0),
                                                    IsTruthy(call.Value(1))});
         })},
        {"say", chained([this](HostCall& call) {
             // Language and voice are read here and travel with the text, so a script must set
             // them before it calls say.
             avatar().Say().Execute(AIAvatarSayArgs{call.IsNullOrUndefined(0) ? std::string() : call.String(0),
                                                    avatar().LanguageCode().Get(), avatar().Voice().Get()});
         })},
        {"repeat", chained([this](HostCall&) {
             // Does nothing while the avatar listens, but still returns the spot, so a chain goes
             // on.
             if (!avatar().IsListening().Get()) avatar().Repeat().Execute();
         })},
        {"abort", chained([this](HostCall&) { avatar().Abort().Execute(); })},
        {"onUserTranscription",
         chained([this](HostCall& call) { SetTextHandler(onUserTranscription_, call, "onUserTranscription"); })},
        {"onSpeechTranscription",
         chained([this](HostCall& call) { SetTextHandler(onSpeechTranscription_, call, "onSpeechTranscription"); })},
        {"onAIResponse",
         chained([this](HostCall& call) { SetTextHandler(onAIResponseTranscription_, call, "onAIResponse"); })},
        {"onStartListening", chained([this](HostCall& call) { SetHandler(onStartRecording_, call, "onStartListening"); })},
        {"onStopListening", chained([this](HostCall& call) { SetHandler(onStopRecording_, call, "onStopListening"); })},
        {"onSpeechFinished", chained([this](HostCall& call) { SetHandler(onSpeechFinished_, call, "onSpeechFinished"); })},
    };
    members.insert(members.end(), own.begin(), own.end());
    return members;
}

std::vector<IBlocksAPIObject::Property> BlocksAIAvatarSpot::Properties() {
    auto properties = BlocksSpot::Properties();
    // Shared by volume and spatialization: values outside the range are clamped and not rejected,
    // so 1.7 becomes 1 and -0.2 becomes 0.
    const auto unit = [](const HostCall& call, const char* what) {
        return static_cast<float>(std::clamp(NumberArgument(call, 0, what), 0.0, 1.0));
    };
    const std::vector<Property> own = {
        {"isListening", [this](HostCall& call) { call.Return(avatar().IsListening().Get()); }, {}},
        {"promptContext",
         [this](HostCall& call) {
             const auto context = avatar().PromptContext().Get();
             call.Return(context ? ScriptValue(*context) : ScriptValue());
         },
         [this](HostCall& call) {
             // Null removes the context, while an empty string is stored as a context of its own;
             // the getter keeps the two apart.
             avatar().PromptContext().Set(call.IsNullOrUndefined(0) ? std::nullopt
                                                                    : std::optional<std::string>(call.String(0)));
         }},
        {"maxRecordingTime", [this](HostCall& call) { call.ReturnNumber(avatar().MaxRecordingTimeInSeconds().Get()); },
         [this](HostCall& call) {
             // The clamp comes before the cast because converting a double outside the range of
             // int is undefined: 3e9 becomes 2147483647. The cast then cuts off the fraction, so
             // 12.9 becomes 12.
             const double seconds = std::clamp(NumberArgument(call, 0, "maxRecordingTime"), -2147483648.0, 2147483647.0);
             avatar().MaxRecordingTimeInSeconds().Set(static_cast<int>(seconds));
         }},
        {"volume", [this](HostCall& call) { call.ReturnNumber(avatar().Volume().Get()); },
         [this, unit](HostCall& call) { avatar().Volume().Set(unit(call, "volume")); }},
        {"spatialization", [this](HostCall& call) { call.ReturnNumber(avatar().Spatialization().Get()); },
         [this, unit](HostCall& call) { avatar().Spatialization().Set(unit(call, "spatialization")); }},
        {"voice", [this](HostCall& call) { call.ReturnNumber(avatar().Voice().Get()); },
         [this](HostCall& call) {
             const double voice = NumberArgument(call, 0, "voice");
             // Turns whatever is not a small whole number into -1, which SetVoice rejects: 1.5 is
             // thus an error and not voice 1. The limit of 1e6 keeps the cast within int, and NaN
             // fails the first comparison.
             SetVoice(voice == std::floor(voice) && std::abs(voice) < 1e6 ? static_cast<int>(voice) : -1);
         }},
        {"language", [this](HostCall& call) { call.Return(avatar().LanguageCode().Get()); },
         [this](HostCall& call) { SetLanguage(call.IsNullOrUndefined(0) ? std::string() : call.String(0)); }},
    };
    properties.insert(properties.end(), own.begin(), own.end());
    return properties;
}

// --- Documentation ------------------------------------------------------------------------------

using namespace docs;
using namespace docs::build;

// Lists just what a code spot adds; the object names "Spot" for the rest. The entries are written
// by hand and have to follow Members when a function is added or its arguments change.
docs::DocPtr BlocksCodeSpot::GetDocumentation() {
    const char* v = "1.5.0";
    const auto name = [v](const char* description) { return Param(v, "name", description, BDType::String); };
    std::vector<DocPtr> members = {
        Func(v, "setVar", "Sets a global variable of the code spot's script.",
             {name("The variable's name."), Param(v, "value", "The new value.", BDType::Object)}),
        Func(v, "getVar", "The value of a global variable of the code spot's script.",
             {name("The variable's name (evaluated as script in that code spot).")}, BDType::Object),
        Func(v, "invoke", "Calls a global function of the code spot's script with the further arguments.",
             {name("The function's name.")}, BDType::Object),
    };
    return std::make_shared<BDObject>(v, "CodeSpot", std::optional<std::string>("Spot"),
                                      "An object representing a code spot.", false, std::move(members));
}

// Neither entry carries the Read attribute, since both properties have a setter above.
docs::DocPtr BlocksText3DSpot::GetDocumentation() {
    const char* v = "0.2.5";
    std::vector<DocPtr> members = {
        Var(v, "text", BDType::String, "The text the spot shows."),
        Var(v, "color", BDType::Color, "The color of the letters."),
    };
    return std::make_shared<BDObject>(v, "Text3D", std::optional<std::string>("Spot"),
                                      "An object representing a 3D Text spot.", false, std::move(members));
}

docs::DocPtr BlocksAIAvatarSpot::GetDocumentation() {
    // Builds the entry of one event function. With text the callback is described as
    // function(string), matching SetTextHandler; without, as a plain function, matching
    // SetHandler.
    const auto handler = [](const char* version, const char* name, const char* description, bool withText) {
        auto callback = withText ? ClassParam(version, "data", "The function, or null to remove it.",
                                              "function(string)", BDBlocklyFlags::EventHandler)
                                 : Param(version, "callback", "The function, or null to remove it.", BDType::Function,
                                         BDBlocklyFlags::EventHandler);
        return ClassFunc(version, name, "AIAvatarSpot", description, {callback});
    };
    // Must agree with Members and Properties above, including the ranges in the descriptions:
    // SetVoice and the volume clamp enforce the numbers named here. Each entry has its own
    // version, so an addition does not change those of its neighbours. The Read attribute marks
    // isListening, which has no setter.
    std::vector<DocPtr> members = {
        Var("2.0.0", "isListening", BDType::Boolean, "Whether the microphone is recording.", BDAttribute::Read),
        Var("2.0.0", "promptContext", BDType::String, "What the avatar is told before every question."),
        Var("2.0.0", "maxRecordingTime", BDType::Number, "The longest recording in seconds."),
        Func("2.0.0", "startListening", "Starts recording the user's question."),
        Func("2.0.0", "stopListening", "Stops recording and asks what was recorded."),
        ClassFunc("2.0.0", "ask", "AIAvatarSpot", "Asks the avatar a question.",
                  {Param("2.0.0", "prompt", "The question.", BDType::String),
                   Param("2.0.2", "silentMode", "Answer in text only, without speaking.", BDType::Boolean,
                         BDBlocklyFlags::Hide)},
                  BDBlocklyFlags::StatementConnector | BDBlocklyFlags::IgnoreStatementOutput),
        ClassFunc("2.0.2", "say", "AIAvatarSpot", "Speaks the text in the avatar's language and voice.",
                  {Param("2.0.2", "text", "The text to speak.", BDType::String)}),
        ClassFunc("2.0.0", "repeat", "AIAvatarSpot", "Plays the last recording again, unless listening."),
        ClassFunc("2.0.2", "abort", "AIAvatarSpot", "Stops recording, asking and speaking."),
        handler("2.0.0", "onUserTranscription", "The function to call with the user's recorded words.", true),
        handler("2.0.2", "onSpeechTranscription", "The function to call with every text the avatar speaks.", true),
        handler("2.0.0", "onAIResponse", "The function to call with the avatar's answer.", true),
        handler("2.0.2", "onStartListening", "The function to call when recording starts.", false),
        handler("2.0.2", "onStopListening", "The function to call when recording stops.", false),
        handler("2.0.2", "onSpeechFinished", "The function to call when the avatar has finished speaking.", false),
        Var("2.0.1", "volume", BDType::Number, "The volume of the avatar's voice from 0 to 1."),
        Var("2.0.1", "spatialization", BDType::Number, "From 0 (the same everywhere) to 1 (fully spatial)."),
        Var("2.0.2", "voice", BDType::Number, "The voice: 0 female, 1 male, 2 neutral."),
        Var("2.0.2", "language", BDType::String, "The language code: EN, NL, AR, ES, FR, PT, HI or ZH."),
    };
    return std::make_shared<BDObject>("2.0.0", "AIAvatarSpot", std::optional<std::string>("Spot"),
                                      "An object representing an AI avatar spot.", false, std::move(members));
}

// Describes the object behind the spot's question property and the one its handler receives.
// Neither names "Spot", because both are objects of their own and not kinds of spot.
docs::BDModule QuestionModule::GetDocumentation() {
    const char* v = "1.5.0";
    auto question = std::make_shared<BDObject>(
        v, "SpotQuestion", "Spot specific question related functions and variables", false,
        std::vector<DocPtr>{
            ClassFunc(v, "start", "SpotQuestion", "Opens the spot's question."),
            ClassFunc(v, "onAnswered", "SpotQuestion", "The function to call when the question is answered.",
                      {ClassParam(v, "callback", "The function, or null to remove it.",
                                  "function(QuestionModule.SpotQuestionAnswerParameters)", BDBlocklyFlags::EventHandler)}),
        });
    // The name must stay equal to the one in the callback type of onAnswered, which refers to this
    // object by text alone.
    auto answer = std::make_shared<BDObject>(
        "1.5.1", "SpotQuestionAnswerParameters", "Parameters that contain information about a given answer.", false,
        std::vector<DocPtr>{Var("1.5.1", "isCorrect", BDType::Boolean, "Whether the answer is correct.", BDAttribute::Read),
                            Var("1.5.1", "answer", BDType::String, "The answer given.", BDAttribute::Read)});
    return BDModule(v, "Question module", "Question", {question, answer});
}

}  // namespace korvan::blocks

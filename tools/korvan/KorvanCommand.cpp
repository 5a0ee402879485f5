#include "tools/korvan/KorvanCommand.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/json/CoreJsonConverters.h"
#include "core/json/JsonDotNetSerializer.h"
#include "core/space/KorvanCoreInstaller.h"
#include "core/space/KorvanSDK.h"
#include "platform/di/ProjectContext.h"
#include "platform/di/TypeName.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "spots/BuiltInSpotTemplates.h"

namespace korvan::tool {

namespace {

constexpr const char* kUsageText = "usage: korvan open FILE [--json]\n";

// What `open` found out, printed as text or JSON at the end.
struct Summary {
    std::string state;  // a load state, "Unsupported" or "Invalid"
    std::optional<std::string> reason;
    std::optional<Guid> id;
    std::string name;
    float progress = 0.0f;
    std::map<std::string, int> spots;  // record class -> count
    std::vector<std::string> errors;
};

int Percent(float progress) { return static_cast<int>(std::lround(progress * 100.0f)); }

std::string ShortName(const std::string& qualified) {
    const auto separator = qualified.rfind("::");
    return separator == std::string::npos ? qualified : qualified.substr(separator + 2);
}

void PrintJson(const Summary& summary, std::ostream& out) {
    nlohmann::ordered_json json;
    json["state"] = summary.state;
    if (summary.reason) json["reason"] = *summary.reason;
    if (summary.id) json["space"] = {{"id", summary.id->ToString()}, {"name", summary.name}};
    json["progress"] = summary.progress;
    json["spots"] = nlohmann::ordered_json::object();
    for (const auto& [type, count] : summary.spots) json["spots"][type] = count;
    json["errors"] = summary.errors;
    out << json.dump(2) << "\n";
}

void PrintText(const Summary& summary, std::ostream& out) {
    out << "state: " << summary.state;
    if (summary.reason) out << " (" << *summary.reason << ")";
    out << "\n";
    if (summary.state != "Unsupported" && summary.state != "Invalid") {
        out << "progress: " << Percent(summary.progress) << "%\n";
        for (const auto& [type, count] : summary.spots) out << "spots: " << count << " " << type << "\n";
    }
    for (const auto& error : summary.errors) out << "error: " << error << "\n";
}

int Finish(const Summary& summary, const OpenOptions& options, std::ostream& out, int code) {
    if (options.json)
        PrintJson(summary, out);
    else
        PrintText(summary, out);
    return code;
}

// The record in the file, or none with the reason in `summary`.
std::shared_ptr<SpaceResponse> ReadRecord(const std::string& file, Summary& summary) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        summary.errors.push_back("cannot read " + file + ": " + std::strerror(errno));
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    static const JsonDotNetSerializer serializer(CoreJsonConverters());
    SpaceResponse record;
    std::exception_ptr error;
    if (!serializer.TryDeserialize(text.str(), record, error)) {
        summary.errors.push_back(file + " holds no valid space record: " + Log::Describe(error));
        return nullptr;
    }
    return std::make_shared<SpaceResponse>(std::move(record));
}

// The engine, the project container and the SDK for one command; torn down in reverse.
class HeadlessRuntime {
public:
    explicit HeadlessRuntime(const engine::RuntimeSettings& settings) : runtime_(settings) {
        KorvanCoreInstaller::Settings core;
        core.SpotsSettings = std::make_shared<SpotsSettingsAsset>(BuiltInSpotTemplates());
        engine::Resources::Add("Installers/KorvanCoreInstaller", std::make_shared<KorvanCoreInstaller>(core));
        KorvanSDK::Initialize();
        di::ProjectContext::Instance().Install();
        di::ProjectContext::Instance().Initialize();
    }
    ~HeadlessRuntime() {
        KorvanSDK::Shutdown();
        di::ProjectContext::ResetInstance();
    }
    void Step() { runtime_.Step(1.0 / 60.0); }

private:
    engine::Runtime runtime_;
};

}  // namespace

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty() || arguments[0] != "open") {
        err << kUsageText;
        return kUsage;
    }
    OpenOptions options;
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--json") {
            options.json = true;
        } else if (!arguments[i].empty() && arguments[i][0] == '-') {
            err << "korvan: unknown option " << arguments[i] << "\n" << kUsageText;
            return kUsage;
        } else if (options.file.empty()) {
            options.file = arguments[i];
        } else {
            err << "korvan: open takes one file\n" << kUsageText;
            return kUsage;
        }
    }
    if (options.file.empty()) {
        err << kUsageText;
        return kUsage;
    }
    return Open(options, out, err);
}

int Open(const OpenOptions& options, std::ostream& out, std::ostream& err) {
    Summary summary;
    auto record = ReadRecord(options.file, summary);
    if (!record) {
        summary.state = "Invalid";
        return Finish(summary, options, out, kBadInput);
    }
    summary.id = record->Uuid;
    summary.name = record->Title;

    std::optional<SpaceUnsupportedException> unsupported;
    if (!KorvanSDK::IsSpaceSupported(*record, unsupported)) {
        summary.state = "Unsupported";
        summary.reason = ToString(unsupported->Reason());
        summary.errors.push_back(unsupported->what());
        return Finish(summary, options, out, kUnsupported);
    }

    HeadlessRuntime runtime(options.runtime);
    auto space = KorvanSDK::LoadSpace(record);
    auto model = space->GetSpaceModel();
    for (const auto& spot : model->Spots()) ++summary.spots[ShortName(di::TypeName(typeid(*spot->AbstractResponse())))];

    if (!options.json) {
        out << "space: " << record->Title << " (" << record->Uuid.ToString() << ")\n";
        out << "spots: " << model->Spots().Count() << " of " << record->Spots.size() << " created\n";
        space->OnLoadStart().Subscribe([&out] { out << "loading\n"; });
        space->OnLoadProgress().Subscribe([&out](const KorvanSpace::LoadProgressEventArgs& e) {
            out << "progress: " << Percent(e.Progress) << "%\n";
        });
    }

    space->Load();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(options.timeoutSeconds);
    bool timedOut = false;
    while (model->LoadState().Value() == LoadStates::Loading) {
        if (std::chrono::steady_clock::now() >= deadline) {
            timedOut = true;
            break;
        }
        runtime.Step();
        if (model->LoadState().Value() == LoadStates::Loading)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    summary.state = std::string(ToString(model->LoadState().Value()));
    summary.progress = model->LoadProgress().Value();
    if (auto errors = model->LoadErrors().Value())
        for (const auto& error : *errors) summary.errors.push_back(Log::Describe(error));
    int code = model->LoadState().Value() == LoadStates::Loaded ? kLoaded : kFailed;
    if (timedOut) {
        summary.errors.push_back("the load did not end within " + std::to_string(options.timeoutSeconds) + " s");
        code = kFailed;
    }
    engine::Object::DestroyImmediate(engine::Ref<engine::Object>(&space->GetGameObject()));
    return Finish(summary, options, out, code);
}

}  // namespace korvan::tool

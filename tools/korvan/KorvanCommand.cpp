#include "tools/korvan/KorvanCommand.h"

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "backend/pincodes/IProtectedSpacePincodeInputProvider.h"
#include "core/json/CoreJsonConverters.h"
#include "core/json/JsonDotNetSerializer.h"
#include "sdk/KorvanCoreInstaller.h"
#include "sdk/KorvanSDK.h"
#include "platform/di/ProjectContext.h"
#include "platform/di/TypeName.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/rx/CancellationToken.h"
#include "platform/rx/Creation.h"
#include "sdk/BuiltInSpotTemplates.h"

namespace korvan::tool {

namespace {

constexpr const char* kUsageText =
    "usage: korvan open FILE [--json]\n"
    "       korvan open --uuid ID --backend URL [--pincode CODE] [--json]\n";

using Clock = std::chrono::steady_clock;

// What `open` found out, printed as text or JSON at the end.
struct Summary {
    std::string state;  // a load state, "Unsupported" or "Invalid"
    std::optional<std::string> reason;
    std::optional<Guid> id;
    std::string name;
    bool created = false;  // a space object was made: progress and spots mean something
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
    if (summary.created) {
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
    HeadlessRuntime(const engine::RuntimeSettings& settings, std::shared_ptr<BackendSettings> backend)
        : runtime_(settings) {
        KorvanCoreInstaller::Settings core;
        core.SpotsSettings = std::make_shared<SpotsSettingsAsset>(BuiltInSpotTemplates());
        core.BackendSettings = std::move(backend);
        engine::Resources::Add("Installers/KorvanCoreInstaller", std::make_shared<KorvanCoreInstaller>(core));
        KorvanSDK::Initialize();
        di::ProjectContext::Instance().Install();
        di::ProjectContext::Instance().Initialize();
    }
    ~HeadlessRuntime() {
        KorvanSDK::Shutdown();
        di::ProjectContext::ResetInstance();
    }

    // Steps frames until `done` holds; false when `deadline` came first. Frames follow the real
    // clock, so the request pipeline's retry delays and the spots' timers are real seconds.
    bool StepUntil(const std::function<bool()>& done, Clock::time_point deadline) {
        while (!done()) {
            const auto now = Clock::now();
            if (now >= deadline) return false;
            runtime_.Step(std::max(std::chrono::duration<double>(now - lastStep_).count(), 0.001));
            lastStep_ = now;
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    engine::Runtime runtime_;
    Clock::time_point lastStep_ = Clock::now();
};

// The one answer the command line gives to a protected space; never to be remembered.
class CommandLinePincodeProvider final : public IProtectedSpacePincodeInputProvider {
public:
    explicit CommandLinePincodeProvider(std::string pincode) : pincode_(std::move(pincode)) {}
    rx::Observable<ProtectedSpacePincodeInput> GetProtectedSpacePincodeInput(const std::optional<std::string>&) override {
        return rx::Return(ProtectedSpacePincodeInput{pincode_, false});
    }

private:
    std::string pincode_;
};

int ReportUnsupported(const SpaceUnsupportedException& unsupported, Summary& summary, const OpenOptions& options,
                      std::ostream& out) {
    summary.state = "Unsupported";
    summary.reason = ToString(unsupported.Reason());
    summary.errors.push_back(unsupported.what());
    return Finish(summary, options, out, kUnsupported);
}

std::string Seconds(double seconds) { return fmt::format("{:g} s", seconds); }

// Loads a space made from its record, reports it and destroys it.
int LoadAndReport(HeadlessRuntime& runtime, engine::Ref<KorvanSpace> space, Clock::time_point deadline,
                  const OpenOptions& options, std::ostream& out) {
    Summary summary;
    auto model = space->GetSpaceModel();
    const auto record = model->Data().Value();
    summary.id = record->Uuid;
    summary.name = record->Title;
    summary.created = true;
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
    const bool ended = runtime.StepUntil([&] { return model->LoadState().Value() != LoadStates::Loading; }, deadline);

    summary.state = std::string(ToString(model->LoadState().Value()));
    summary.progress = model->LoadProgress().Value();
    if (auto errors = model->LoadErrors().Value())
        for (const auto& error : *errors) summary.errors.push_back(Log::Describe(error));
    int code = model->LoadState().Value() == LoadStates::Loaded ? kLoaded : kFailed;
    if (!ended) {
        summary.errors.push_back("the load did not end within " + Seconds(options.timeoutSeconds));
        code = kFailed;
    }
    engine::Object::DestroyImmediate(engine::Ref<engine::Object>(&space->GetGameObject()));
    return Finish(summary, options, out, code);
}

int OpenFile(const OpenOptions& options, std::ostream& out) {
    Summary summary;
    auto record = ReadRecord(options.file, summary);
    if (!record) {
        summary.state = "Invalid";
        return Finish(summary, options, out, kBadInput);
    }
    summary.id = record->Uuid;
    summary.name = record->Title;

    std::optional<SpaceUnsupportedException> unsupported;
    if (!KorvanSDK::IsSpaceSupported(*record, unsupported)) return ReportUnsupported(*unsupported, summary, options, out);

    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(options.timeoutSeconds));
    HeadlessRuntime runtime(options.runtime, nullptr);
    return LoadAndReport(runtime, KorvanSDK::LoadSpace(record), deadline, options, out);
}

int OpenFromBackend(const OpenOptions& options, std::ostream& out) {
    const auto& backend = *options.backend;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(options.timeoutSeconds));
    auto settings = std::make_shared<BackendSettings>();
    settings->Uri = backend.BackendUrl;
    HeadlessRuntime runtime(options.runtime, settings);
    if (backend.Pincode) KorvanSDK::SetProtectedSpacePincodeInputProvider(std::make_shared<CommandLinePincodeProvider>(*backend.Pincode));

    std::optional<engine::Ref<KorvanSpace>> space;
    std::exception_ptr error;
    CancellationTokenSource cancellation;
    KorvanSDK::LoadSpace(
        LoadSpaceRequest(backend.SpaceUuid), [&](const LoadSpaceResult& result) { space = result.Space; },
        [&](std::exception_ptr failure) { error = std::move(failure); }, cancellation.Token());
    const bool answered = runtime.StepUntil([&] { return space || error; }, deadline);

    Summary summary;
    summary.state = "Failed";
    if (!answered) {
        cancellation.Cancel();  // no callback may reach the locals above once this returns
        summary.errors.push_back("the space was not fetched within " + Seconds(options.timeoutSeconds));
        return Finish(summary, options, out, kFailed);
    }
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const SpaceUnsupportedException& unsupported) {
            return ReportUnsupported(unsupported, summary, options, out);
        } catch (...) {
        }
        summary.errors.push_back(DescribeBackendFailure(error));
        return Finish(summary, options, out, kFailed);
    }
    return LoadAndReport(runtime, *space, deadline, options, out);
}

}  // namespace

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty() || arguments[0] != "open") {
        err << kUsageText;
        return kUsage;
    }
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    OpenOptions options;
    try {
        options.backend = ParseOpenSpaceFromBackendArguments(rest);
    } catch (const std::invalid_argument& wrong) {
        err << "korvan: " << wrong.what() << "\n" << kUsageText;
        return kUsage;
    }
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& argument = rest[i];
        if (argument == "--uuid" || argument == "--backend" || argument == "--pincode") {
            if (!options.backend) {
                err << "korvan: " << argument << " goes with --uuid\n" << kUsageText;
                return kUsage;
            }
            ++i;  // its value, read above
        } else if (argument == "--json") {
            options.json = true;
        } else if (!argument.empty() && argument[0] == '-') {
            err << "korvan: unknown option " << argument << "\n" << kUsageText;
            return kUsage;
        } else if (options.file.empty()) {
            options.file = argument;
        } else {
            err << "korvan: open takes one file\n" << kUsageText;
            return kUsage;
        }
    }
    if (options.backend && !options.file.empty()) {
        err << "korvan: open takes a file or --uuid, not both\n" << kUsageText;
        return kUsage;
    }
    if (!options.backend && options.file.empty()) {
        err << kUsageText;
        return kUsage;
    }
    return Open(options, out, err);
}

int Open(const OpenOptions& options, std::ostream& out, std::ostream& err) {
    return options.backend ? OpenFromBackend(options, out) : OpenFile(options, out);
}

}  // namespace korvan::tool

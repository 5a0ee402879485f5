/*
 * Implements the command line: Run turns arguments into options for App or Open, and Open loads
 * one space without a window, from a file or a backend, and reports on it. Both sources end in
 * LoadAndReport, which steps a HeadlessRuntime until the load ends, switches to the final view,
 * runs the optional tests and destroys the space. Findings gather in a Summary, which Finish
 * prints as text or JSON while passing on the exit code. One deadline, set at the start, covers
 * reading or fetching as well as loading and running.
 */
#include "tools/korvan/KorvanCommand.h"

#include "tools/korvan/AppCommand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "backend/http/KorvanBackendException.h"
#include "blocks/BlocksException.h"
#include "blocks/api/Modules.h"
#include "backend/pincodes/IProtectedSpacePincodeInputProvider.h"
#include "core/json/CoreJsonConverters.h"
#include "core/json/JsonDotNetSerializer.h"
#include "core/spots/SpotProfilerStats.h"
#include "core/space/SpaceUtility.h"
#include "sdk/KorvanCamera.h"
#include "sdk/KorvanCoreInstaller.h"
#include "sdk/KorvanSDK.h"
#include "platform/di/ProjectContext.h"
#include "platform/di/TypeName.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/l10n/Unicode.h"
#include "platform/rx/CancellationToken.h"
#include "platform/rx/Creation.h"
#include "sdk/BuiltInSpotTemplates.h"

namespace korvan::tool {

namespace {

constexpr const char* kUsageText =
    "usage: korvan open FILE [--json] [--run SECONDS] [--ray OX,OY,OZ,DX,DY,DZ] [--camera-test PX,PY,PZ,FX,FY,FZ]\n"
    "       korvan open --uuid ID --backend URL [--pincode CODE] [--json] [--run SECONDS] [--ray ...] [--camera-test ...]\n"
    "       korvan app [--screen WxH] [--dpi N] [--tablet] [--backend URL] [--data DIR] [--link URL]\n"
    "                  [--screenshot FILE [--after SECONDS]] [--tap X,Y[,SECONDS]]... [--back SECONDS]...\n"
    "       korvan --help\n";

using Clock = std::chrono::steady_clock;

// What `open` found out, printed as text or JSON at the end.
struct Summary {
    std::string state;  // a load state, "Unsupported" or "Invalid"
    std::optional<std::string> reason;
    // Stays empty until a record has been read or fetched; PrintJson then leaves out the "space"
    // entry with id and name.
    std::optional<Guid> id;
    std::string name;
    bool created = false;  // a space object was made: progress and spots mean something
    float progress = 0.0f;
    std::size_t spotRecords = 0;  // in the record, disabled ones already left out
    std::size_t spotsCreated = 0;
    std::map<std::string, int> spots;  // record class -> count
    std::vector<SkippedSpot> skipped;
    Bounds bounds;  // the space's box, in its frame, metres
    SpotProfilerStats profiler;
    // Plain messages in the order they came up. They may hold raw bytes from paths or files, and
    // the printers pass them through Printable.
    std::vector<std::string> errors;
    // --ray: the spot hit (empty on a miss) and the estimated distance in metres.
    std::optional<std::pair<Guid, float>> ray;
    // --camera-test: each visible spot and its share of the image, largest first.
    std::optional<std::vector<KorvanCameraTestResult::Spot>> cameraTest;
    // What the space's scripts logged, in order.
    std::vector<std::string> scriptLog;
    // The scripts' errors; code spot, line and snippet where the error carries them.
    struct ScriptError {
        std::string message, codeSpot, snippet;
        int line = 0;
    };
    std::vector<ScriptError> scriptErrors;
    // --run --json: every spot's pose in the space's frame after the run.
    struct Pose {
        Guid uuid;
        Vector3 position, rotation, scale;  // rotation: Euler angles in degrees
        bool active = false;
    };
    std::optional<std::vector<Pose>> poses;
};

// Text as it may be printed: valid UTF-8 stays as it is, every byte of a malformed sequence
// becomes "\xFF" style text, so that a file or path of any bytes can be reported (and in JSON).
std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length of the sequence: 0x41 gives 1, 0xC3 gives 2,
        // 0xE2 gives 3, 0xF0 gives 4. A continuation byte such as 0x82, or 0xFF, gives 0 and is
        // escaped.
        const std::size_t length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 0;
        // The length is compared with what is left first, so a sequence cut off at the end of the
        // text is not taken as complete. The validity test then covers the bytes after the lead.
        if (length != 0 && i + length <= text.size() && l10n::IsValidUtf8(text.substr(i, length))) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // One byte is escaped and the scan resumes at the next, so good text right after a
            // broken sequence is kept. A lone 0xE2 before "a" prints as "\xE2a".
            out += fmt::format("\\x{:02X}", lead);
            ++i;
        }
    }
    return out;
}

// Rounds to the nearest whole percent: 0.456 gives 46.
int Percent(float progress) { return static_cast<int>(std::lround(progress * 100.0f)); }

// Cuts everything up to the last "::", so "korvan::VideoSpotResponse" becomes "VideoSpotResponse".
// A name without a namespace is returned as it is.
std::string ShortName(const std::string& qualified) {
    const auto separator = qualified.rfind("::");
    return separator == std::string::npos ? qualified : qualified.substr(separator + 2);
}

nlohmann::ordered_json ToJson(const Vector3& v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

std::string ToText(const Vector3& v) { return fmt::format("({:g}, {:g}, {:g})", v.x, v.y, v.z); }

// The ordered JSON type keeps keys in the order they are set here. Text from outside goes through
// Printable first, because dump throws on a string that is not valid UTF-8.
void PrintJson(const Summary& summary, std::ostream& out) {
    nlohmann::ordered_json json;
    json["state"] = Printable(summary.state);
    if (summary.reason) json["reason"] = Printable(*summary.reason);
    if (summary.id) json["space"] = {{"id", summary.id->ToString()}, {"name", Printable(summary.name)}};
    // Written even when no space was made, and then 0; the fields that mean nothing without a
    // space are guarded by `created` below.
    json["progress"] = summary.progress;
    if (summary.created) {
        json["spotRecords"] = summary.spotRecords;
        json["spotsCreated"] = summary.spotsCreated;
        json["bounds"] = {{"center", ToJson(summary.bounds.center)}, {"size", ToJson(summary.bounds.Size())}};
        json["profiler"] = {{"renderers", summary.profiler.Renderers}, {"materials", summary.profiler.Materials}};
    }
    // The containers are set before they are filled, so a reader finds an empty object or array
    // instead of a missing key when there is nothing to list.
    json["spots"] = nlohmann::ordered_json::object();
    for (const auto& [type, count] : summary.spots) json["spots"][Printable(type)] = count;
    json["skipped"] = nlohmann::ordered_json::array();
    for (const auto& skip : summary.skipped)
        json["skipped"].push_back(
            {{"id", skip.Uuid.ToString()}, {"name", Printable(skip.Name)}, {"reason", Printable(skip.Reason)}});
    json["errors"] = nlohmann::ordered_json::array();
    for (const auto& error : summary.errors) json["errors"].push_back(Printable(error));
    if (summary.ray) {
        const auto& [uuid, distance] = *summary.ray;
        // A miss is told by an empty uuid; an absent "ray" key means that no ray was asked for.
        json["ray"] = {{"uuid", uuid == Guid() ? std::string() : uuid.ToString()}, {"distance", distance}};
    }
    if (summary.cameraTest) {
        json["cameraTest"] = nlohmann::ordered_json::array();
        for (const auto& spot : *summary.cameraTest)
            json["cameraTest"].push_back({{"uuid", spot.Uuid.ToString()}, {"share", spot.ScreenFillPercentage}});
    }
    json["scriptLog"] = nlohmann::ordered_json::array();
    for (const auto& line : summary.scriptLog) json["scriptLog"].push_back(Printable(line));
    json["scriptErrors"] = nlohmann::ordered_json::array();
    for (const auto& error : summary.scriptErrors) {
        nlohmann::ordered_json entry = {{"message", Printable(error.message)}};
        // The code spot decides for all three fields: without it, line and snippet are left out
        // instead of being written as 0 and empty text.
        if (!error.codeSpot.empty()) {
            entry["codeSpot"] = Printable(error.codeSpot);
            entry["line"] = error.line;
            entry["snippet"] = Printable(error.snippet);
        }
        json["scriptErrors"].push_back(std::move(entry));
    }
    // Keyed by spot id, so a reader can look up one pose without searching a list.
    if (summary.poses) {
        json["poses"] = nlohmann::ordered_json::object();
        for (const auto& pose : *summary.poses)
            json["poses"][pose.uuid.ToString()] = {{"position", ToJson(pose.position)},
                                                   {"rotation", ToJson(pose.rotation)},
                                                   {"scale", ToJson(pose.scale)},
                                                   {"active", pose.active}};
    }
    out << json.dump(2) << "\n";
}

void PrintText(const Summary& summary, std::ostream& out) {
    out << "state: " << Printable(summary.state);
    if (summary.reason) out << " (" << Printable(*summary.reason) << ")";
    out << "\n";
    // Without a space object this block is skipped, and a bad file prints just its state and the
    // errors at the end.
    if (summary.created) {
        out << "progress: " << Percent(summary.progress) << "%\n";
        for (const auto& [type, count] : summary.spots)
            out << "spots: " << count << " " << Printable(type) << "\n";
        for (const auto& skip : summary.skipped)
            out << "skipped: " << skip.Uuid.ToString() << " (" << Printable(skip.Name) << "): " << Printable(skip.Reason)
                << "\n";
        out << "bounds: center " << ToText(summary.bounds.center) << ", size " << ToText(summary.bounds.Size()) << "\n";
        out << "profiler: " << summary.profiler.Renderers << " renderers, " << summary.profiler.Materials
            << " materials\n";
    }
    if (summary.ray) {
        const auto& [uuid, distance] = *summary.ray;
        if (uuid == Guid())
            out << "ray: no spot hit\n";
        else
            out << "ray: " << uuid.ToString() << " at " << fmt::format("{:g}", distance) << " m\n";
    }
    if (summary.cameraTest) {
        // An empty list is a result of its own and gets a line; when the test was not asked for,
        // the optional is unset and nothing is printed.
        if (summary.cameraTest->empty()) out << "camera test: no spot visible\n";
        for (const auto& spot : *summary.cameraTest)
            out << "camera test: " << spot.Uuid.ToString() << " " << fmt::format("{:g}", spot.ScreenFillPercentage)
                << "\n";
    }
    for (const auto& line : summary.scriptLog) out << "script log: " << Printable(line) << "\n";
    // The message names the code spot and shows the line and its snippet.
    for (const auto& error : summary.scriptErrors) out << "script error: " << Printable(error.message) << "\n";
    for (const auto& error : summary.errors) out << "error: " << Printable(error) << "\n";
}

// The exit code passes through unchanged, so a caller can report and return in one statement.
int Finish(const Summary& summary, const OpenOptions& options, std::ostream& out, int code) {
    if (options.json)
        PrintJson(summary, out);
    else
        PrintText(summary, out);
    return code;
}

const char* KindOf(const nlohmann::json& json) {
    switch (json.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::object: return "an object";
        // The library keeps signed, unsigned and floating-point numbers as separate types; for the
        // message they are all numbers.
        default: return "a number";
    }
}

// Whole mebibytes are shortened, anything else is given exactly: 67108864 prints as "64 MiB",
// 1000000 as "1000000 bytes".
std::string Bytes(std::uint64_t bytes) {
    if (bytes % (1024 * 1024) == 0) return fmt::format("{} MiB", bytes / (1024 * 1024));
    return fmt::format("{} bytes", bytes);
}

// The file's whole text, or none with the reason in `summary`. Only a regular file of at most
// `limit` bytes is read, and not for longer than until `deadline`: what a path names is outside
// input, and a device, a pipe without a writer or a huge file must not hang or exhaust the program.
std::optional<std::string> ReadFileText(const std::string& file, std::uint64_t limit, Clock::time_point deadline,
                                        Summary& summary) {
    // O_NONBLOCK: opening a FIFO without a writer returns at once instead of waiting for one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        summary.errors.push_back("cannot read " + file + ": " + std::strerror(errno));
        return std::nullopt;
    }
    // Closes the descriptor on every way out of the function, including an exception while the
    // text grows.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks about the open descriptor, not the path, so the checks below apply to the very file
    // that is read even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        summary.errors.push_back("cannot read " + file + ": " + std::strerror(errno));
        return std::nullopt;
    }
    // Directories would fail the regular file test too; testing them first gives the clearer
    // message.
    if (S_ISDIR(info.st_mode)) {
        summary.errors.push_back("cannot read " + file + ": it is a directory");
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        summary.errors.push_back("cannot read " + file + ": it is not a regular file");
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        summary.errors.push_back(fmt::format("cannot read {}: it is larger than the limit of {} for a space file",
                                             file, Bytes(limit)));
    };
    // Compared before the text is reserved, so that an oversized file is refused without claiming
    // memory for it.
    if (static_cast<std::uint64_t>(info.st_size) > limit) {
        tooLarge();
        return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        // Checked between reads, so the deadline is noticed after at most one more block of 64
        // KiB.
        if (Clock::now() >= deadline) {
            summary.errors.push_back("cannot read " + file + ": reading it did not end in time");
            return std::nullopt;
        }
        // A read may return less than the buffer holds. Zero means the end of the file, and an
        // interruption by a signal is simply tried again.
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            summary.errors.push_back("cannot read " + file + ": " + std::strerror(errno));
            return std::nullopt;
        }
        if (got == 0) break;
        // The file may grow while it is read.
        if (text.size() + static_cast<std::size_t>(got) > limit) {
            tooLarge();
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// The record in the file, or none with the reason in `summary`.
std::shared_ptr<SpaceResponse> ReadRecord(const OpenOptions& options, Clock::time_point deadline, Summary& summary) {
    const auto text = ReadFileText(options.file, options.maxFileBytes, deadline, summary);
    if (!text) return nullptr;
    // Static, so the converters are set up on the first call and kept for later ones.
    static const JsonDotNetSerializer serializer(CoreJsonConverters());
    auto record = std::make_shared<SpaceResponse>();
    try {
        const nlohmann::json document = JsonMapper::Parse(*text);
        // Checked before mapping, so that a file holding "[]" is reported as "expected a space
        // object, got an array".
        if (!document.is_object())
            throw JsonSerializationException(fmt::format("expected a space object, got {}", KindOf(document)));
        // Syntax errors, the exception above and the mapper's own failures all end in the one
        // handler below, which turns them into a message and no record.
        serializer.Mapper().Read(document, *record);
    } catch (...) {
        summary.errors.push_back(options.file + " holds no valid space record: " +
                                 Log::Describe(std::current_exception()));
        return nullptr;
    }
    return record;
}

// The engine, the project container and the SDK for one command; torn down in reverse.
class HeadlessRuntime {
public:
    // The order matters: the installer goes into Resources under its path before the SDK and the
    // project context start, so a lookup by that path during their start finds it.
    HeadlessRuntime(const engine::RuntimeSettings& settings, std::shared_ptr<BackendSettings> backend)
        : runtime_(settings) {
        KorvanCoreInstaller::Settings core;
        core.SpotsSettings = std::make_shared<SpotsSettingsAsset>(BuiltInSpotTemplates());
        // A space read from a file has no shader list: the runtime shaders are ready at once, with none.
        core.RuntimeShaders.ListFromBackend = backend != nullptr;
        // Moved last, because `backend` is null afterwards and the test for a backend above would
        // then come out false.
        core.BackendSettings = std::move(backend);
        engine::Resources::Add("Installers/KorvanCoreInstaller", std::make_shared<KorvanCoreInstaller>(core));
        KorvanSDK::Initialize();
        di::ProjectContext::Instance().Install();
        di::ProjectContext::Instance().Initialize();
    }
    // The SDK shuts down before its container is reset. The engine runtime is a member, so it is
    // destroyed after this body and still exists during both calls.
    ~HeadlessRuntime() {
        KorvanSDK::Shutdown();
        di::ProjectContext::ResetInstance();
    }

    // Steps frames until `done` holds; false when `deadline` came first. Frames follow the real
    // clock, so the request pipeline's retry delays and the spots' timers are real seconds.
    bool StepUntil(const std::function<bool()>& done, Clock::time_point deadline) {
        // The condition is tested before the first step, so nothing runs when it already holds,
        // and a met condition wins over a passed deadline.
        while (!done()) {
            const auto now = Clock::now();
            if (now >= deadline) return false;
            // The time step is the real time since the last step, but at least a millisecond, so
            // that a frame does not get a step of zero.
            runtime_.Step(std::max(std::chrono::duration<double>(now - lastStep_).count(), 0.001));
            lastStep_ = now;
            // A short rest keeps the wait from using a whole core; it is skipped once the
            // condition holds.
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Steps frames of a 60th of a second until `seconds` of frame time have passed, as fast as they
    // run; false when `deadline` came first.
    bool StepFrameTime(double seconds, Clock::time_point deadline) {
        constexpr double kFrame = 1.0 / 60.0;
        // Runs whole frames until the time is covered: 0.04 s takes three frames, which is 0.05 s
        // of frame time, and 0 s takes none.
        for (double done = 0.0; done < seconds; done += kFrame) {
            if (Clock::now() >= deadline) return false;
            runtime_.Step(kFrame);
        }
        // Restarts the real-time measure, so a later StepUntil does not count the time this loop
        // took as one long frame.
        lastStep_ = Clock::now();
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
        // Records that the question was asked, which lets DescribeFetchFailure tell a wrong
        // pincode from a refusal with another cause.
        asked_ = true;
        return rx::Return(ProtectedSpacePincodeInput{pincode_, false});
    }
    // The backend asked for a pincode and was given this one.
    bool Asked() const { return asked_; }

private:
    std::string pincode_;
    bool asked_ = false;
};

// A refusal after the given pincode was tried means the pincode was wrong, not missing.
std::string DescribeFetchFailure(const std::exception_ptr& error, const CommandLinePincodeProvider* pincode) {
    // Without a provider, or when it was not asked, a refusal says nothing about the pincode and
    // falls through to the general description.
    if (pincode && pincode->Asked()) {
        try {
            std::rethrow_exception(error);
        } catch (const KorvanBackendException& refusal) {
            // Just a Forbidden answer is blamed on the pincode. Other backend errors leave the try
            // block, and other exception types are swallowed by the handler below, because `error`
            // is described again at the end.
            if (refusal.StatusCode == HttpStatusCode::Forbidden) {
                std::string text = fmt::format("the pincode given with --pincode is wrong: the server refused the "
                                               "space: {} {}",
                                               static_cast<int>(refusal.StatusCode), ToString(refusal.StatusCode));
                if (!refusal.Title.empty()) text += " (" + refusal.Title + ")";
                return text;
            }
        } catch (...) {
        }
    }
    return DescribeBackendFailure(error);
}

// Shared by both sources: the file path learns this from the support check, the backend path from
// the failure it is handed.
int ReportUnsupported(const SpaceUnsupportedException& unsupported, Summary& summary, const OpenOptions& options,
                      std::ostream& out) {
    summary.state = "Unsupported";
    summary.reason = ToString(unsupported.Reason());
    summary.errors.push_back(unsupported.what());
    return Finish(summary, options, out, kUnsupported);
}

std::string Seconds(double seconds) { return fmt::format("{:g} s", seconds); }

// The first spot along the ray and its distance, both in the space's frame. The estimate is a
// 255th of the distance limit, so the test is repeated with a limit just beyond it while that
// sharpens it.
std::pair<Guid, float> TestRay(const SpaceModel& space, const PointAndDirection& ray, float limit) {
    // The direction is the difference of two converted points, which cancels the space's position:
    // in a space moved by (5, 0, 0), a direction of (0, 0, 1) gains no 5.
    const Vector3 origin = SpaceUtility::LocalToWorld(space, ray.point);
    const Vector3 direction = SpaceUtility::LocalToWorld(space, ray.point + ray.direction) - origin;
    KorvanRaycastHitResult hit;
    // The empty id stands for a miss, and both printers test for it.
    if (!KorvanSDK::Raycast(origin, direction, hit, -1, limit)) return {Guid(), 0.0f};
    for (int pass = 0; pass < 3; ++pass) {
        // Allows two steps beyond the hit, so that the estimate's error does not cut the spot off.
        // With a limit of 255 and a hit at 10 the next limit is 12, and one step shrinks from 1 to
        // about 0.05.
        const float nearer = hit.Distance + 2.0f * limit / 255.0f;
        // Another pass has to at least halve the limit to be worth it. In that example 12 is below
        // 127.5 and is used, while the following 10.09 is not below 6 and ends the loop. The
        // negated form also stops on a NaN.
        if (!(nearer < 0.5f * limit)) break;
        KorvanRaycastHitResult sharper;
        // When the tighter test misses, the earlier hit stands.
        if (!KorvanSDK::Raycast(origin, direction, sharper, -1, nearer)) break;
        hit = sharper;
        limit = nearer;
    }
    // Measured between points in the space's frame, since the hit's own distance is in world units
    // and differs when the space is scaled.
    return {hit.Uuid, glm::length(SpaceUtility::WorldToLocal(space, hit.Point) - ray.point)};
}

// What a player camera placed in the space sees, as the SDK's camera test tells it.
std::vector<KorvanCameraTestResult::Spot> TestCamera(const SpaceModel& space, const PointAndDirection& view) {
    // Position and heading are converted as in TestRay, because the camera object is placed in the
    // world and not under the space.
    const Vector3 position = SpaceUtility::LocalToWorld(space, view.point);
    const Vector3 forward = SpaceUtility::LocalToWorld(space, view.point + view.direction) - position;
    auto object = engine::GameObject::Create("korvan --camera-test");
    object->GetTransform().SetPositionAndRotation(position, LookRotation(forward));
    auto eyes = object->AddComponent<KorvanCamera>();
    eyes->camera()->SetEnabled(false);  // it renders only for the test
    KorvanCameraTestResult result;
    KorvanSDK::CameraTest(result);
    // The list is held in a local of its own, so the result does not depend on the temporary
    // camera, which is destroyed at once and cannot show up in a later test.
    auto spots = result.Spots();
    engine::Object::DestroyImmediate(engine::Ref<engine::Object>(object.Get()));
    return spots;
}

// Loads a space made from its record, reports it and destroys it.
int LoadAndReport(HeadlessRuntime& runtime, engine::Ref<KorvanSpace> space, Clock::time_point deadline,
                  const OpenOptions& options, std::ostream& out) {
    Summary summary;
    auto model = space->GetSpaceModel();
    // Spots in the record and spots created are counted separately, since the two can differ; the
    // skipped list gives reasons.
    const auto record = model->Data().Value();
    summary.id = record->Uuid;
    summary.name = record->Title;
    summary.created = true;
    summary.spotRecords = record->Spots.size();
    summary.spotsCreated = static_cast<std::size_t>(model->Spots().Count());
    // The typeid of the dereferenced response gives its dynamic class, so spots are counted by
    // their concrete record type.
    for (const auto& spot : model->Spots()) ++summary.spots[ShortName(di::TypeName(typeid(*spot->AbstractResponse())))];
    // The property may hold no list, in which case the summary keeps its empty one.
    if (const auto skipped = model->SkippedSpots().Value()) summary.skipped = *skipped;

    // Progress lines are for text mode alone: with --json, the output has to stay a single
    // document. The subscriptions come before Load, so events it raises at once are seen.
    if (!options.json) {
        out << "space: " << Printable(record->Title) << " (" << record->Uuid.ToString() << ")\n";
        out << "spots: " << summary.spotsCreated << " of " << summary.spotRecords << " created\n";
        space->OnLoadStart().Subscribe([&out] { out << "loading\n"; });
        space->OnLoadProgress().Subscribe([&out](const KorvanSpace::LoadProgressEventArgs& e) {
            out << "progress: " << Percent(e.Progress) << "%\n";
        });
    }

    space->Load();
    // Anything but Loading ends the wait, success and failure alike, which is why Load has to be
    // called first. `ended` is false when the deadline came sooner.
    const bool ended = runtime.StepUntil([&] { return model->LoadState().Value() != LoadStates::Loading; }, deadline);

    summary.state = std::string(ToString(model->LoadState().Value()));
    summary.progress = model->LoadProgress().Value();
    if (auto errors = model->LoadErrors().Value())
        for (const auto& error : *errors) summary.errors.push_back(Log::Describe(error));
    summary.bounds = model->Bounds().Value();
    auto profiler = std::make_shared<SpotProfilerStats>();
    // The command fills in the object it is given, so the numbers are copied out afterwards.
    model->GetProfilerStats().Execute(profiler);
    summary.profiler = *profiler;
    {
        // The space as the viewer shows it once placed: its final view, in which the spots show
        // their content instead of their previews and the scripts run. Two frames start the
        // scripts and apply the change; --run goes on in frame time.
        const uint64_t logsBefore = blocks::DebugModule::TotalLogged();
        // Both totals are noted before the view changes, so that messages logged earlier in the
        // process are not attributed to this space.
        const uint64_t errorsBefore = blocks::BlocksException::TotalRecorded();
        space->SetViewState(KorvanSpace::ViewStates::Final);
        int frames = 0;
        runtime.StepUntil([&] { return ++frames > 2; }, deadline);
        if (options.runSeconds) runtime.StepFrameTime(*options.runSeconds, deadline);
        // The histories keep the newest 100 of each.
        const auto logs = blocks::DebugModule::History();
        // The difference of the totals says how many entries are new, capped by what the history
        // still holds. Going from 30 to 35 takes the last 5; going from 30 to 180 with 100 kept
        // takes those 100.
        const auto logCount = std::min<uint64_t>(blocks::DebugModule::TotalLogged() - logsBefore, logs.size());
        // Starts that many entries before the end and goes forward, so the oldest new entry comes
        // first. Strings are taken bare, other values as JSON text.
        for (auto it = logs.end() - static_cast<std::ptrdiff_t>(logCount); it != logs.end(); ++it)
            summary.scriptLog.push_back(it->is_string() ? it->get<std::string>() : it->dump());
        const auto errors = blocks::BlocksException::History();
        const auto errorCount =
            std::min<uint64_t>(blocks::BlocksException::TotalRecorded() - errorsBefore, errors.size());
        for (auto it = errors.end() - static_cast<std::ptrdiff_t>(errorCount); it != errors.end(); ++it) {
            Summary::ScriptError entry;
            entry.message = (*it)->what();
            // Without debug information the code spot stays empty, and PrintJson then writes the
            // message alone.
            if (const auto& info = (*it)->debugInfo()) {
                entry.codeSpot = info->spotName;
                entry.line = info->lineNumber;
                entry.snippet = info->codeSnippet;
            }
            summary.scriptErrors.push_back(std::move(entry));
        }
    }
    // Collected after the run, so the poses show where the spots ended up. Text output has no
    // place for them, hence the second condition.
    if (options.runSeconds && options.json) {
        summary.poses.emplace();
        for (const auto& spot : model->Spots()) {
            Summary::Pose pose;
            pose.uuid = spot->Uuid();
            // A spot without a scene object is still listed, with the default pose and its active
            // flag.
            if (auto object = spot->SceneObject()) {
                const auto& transform = object->GetTransform();
                Quaternion rotation;
                SpaceUtility::WorldToLocal(*model, transform, pose.position, rotation);
                // glm gives Euler angles in radians, the report uses degrees.
                pose.rotation = glm::degrees(glm::eulerAngles(rotation));
                const float spaceScale = model->Scale().Value();
                // Dividing by the space's scale puts the size in the space's frame: a world scale
                // of 3 in a space scaled by 2 gives 1.5. A space scaled to zero is not divided by,
                // and the world scale is reported.
                pose.scale = spaceScale != 0.0f ? transform.LossyScale() / spaceScale : transform.LossyScale();
            }
            pose.active = spot->IsActive().Value();
            summary.poses->push_back(pose);
        }
    }
    // Both tests need the live space, so they come after the run and before the space is
    // destroyed.
    if (options.ray) summary.ray = TestRay(*model, *options.ray, options.rayDistance);
    if (options.cameraTest) summary.cameraTest = TestCamera(*model, *options.cameraTest);
    int code = model->LoadState().Value() == LoadStates::Loaded ? kLoaded : kFailed;
    // A load that missed the deadline counts as failed even if a later step brought it to Loaded.
    if (!ended) {
        summary.errors.push_back("the load did not end within " + Seconds(options.timeoutSeconds));
        code = kFailed;
    }
    // The summary holds its own copies by now, so printing does not touch the destroyed space.
    engine::Object::DestroyImmediate(engine::Ref<engine::Object>(&space->GetGameObject()));
    return Finish(summary, options, out, code);
}

int OpenFile(const OpenOptions& options, std::ostream& out) {
    Summary summary;
    // Taken before the file is read, so slow reading leaves less time for the load.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(options.timeoutSeconds));
    auto record = ReadRecord(options, deadline, summary);
    if (!record) {
        summary.state = "Invalid";
        return Finish(summary, options, out, kBadInput);
    }
    summary.id = record->Uuid;
    summary.name = record->Title;

    std::optional<SpaceUnsupportedException> unsupported;
    // Needs just the record, so an unsupported space is reported without starting the engine.
    if (!KorvanSDK::IsSpaceSupported(*record, unsupported)) return ReportUnsupported(*unsupported, summary, options, out);

    // No backend settings are passed, which also turns off fetching the shader list.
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
    std::shared_ptr<CommandLinePincodeProvider> pincode;
    if (backend.Pincode) {
        pincode = std::make_shared<CommandLinePincodeProvider>(*backend.Pincode);
        // Set before the request goes out, so the answer is in place when a protected space asks
        // for it.
        KorvanSDK::SetProtectedSpacePincodeInputProvider(pincode);
    }

    // The callbacks below fill one of these two, and the wait ends as soon as either is set. They
    // capture the locals by reference, so the locals must stay alive until an answer or the
    // cancellation.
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
        // Rethrown to find out its type: an unsupported space has its own report and exit code,
        // while anything else is described below.
        try {
            std::rethrow_exception(error);
        } catch (const SpaceUnsupportedException& unsupported) {
            return ReportUnsupported(unsupported, summary, options, out);
        } catch (...) {
        }
        summary.errors.push_back(DescribeFetchFailure(error, pincode.get()));
        return Finish(summary, options, out, kFailed);
    }
    // The deadline is the one set before the fetch, so time spent fetching is taken from the load.
    return LoadAndReport(runtime, *space, deadline, options, out);
}

}  // namespace

// Reads exactly six numbers: "0,1,0,0,0,1" gives the point (0, 1, 0) and the direction (0, 0, 1).
// Anything else returns nothing, and the caller words the message.
std::optional<PointAndDirection> ParsePointAndDirection(const std::string& text) {
    float numbers[6];
    std::size_t start = 0;
    for (int i = 0; i < 6; ++i) {
        // The last field runs to the end of the text, so a seventh number leaves a comma inside it
        // and is refused. A missing comma ends the parse at once.
        const std::size_t end = i < 5 ? text.find(',', start) : text.size();
        if (end == std::string::npos) return std::nullopt;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        const auto [stop, error] = std::from_chars(first, last, numbers[i]);
        // Each field must be used up completely, so blanks, empty fields and units are refused, as
        // are "inf" and "nan", which from_chars would accept.
        if (first == last || error != std::errc() || stop != last || !std::isfinite(numbers[i])) return std::nullopt;
        start = end + 1;
    }
    PointAndDirection value{{numbers[0], numbers[1], numbers[2]}, {numbers[3], numbers[4], numbers[5]}};
    // A zero direction points nowhere, so neither a ray nor a camera could be aimed with it.
    if (value.direction == Vector3(0.0f)) return std::nullopt;
    return value;
}

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // Help wins wherever it stands, even next to wrong options or as the value of another option.
    if (std::any_of(arguments.begin(), arguments.end(),
                    [](const std::string& argument) { return argument == "--help" || argument == "-h"; })) {
        out << kUsageText;
        return 0;
    }
    if (!arguments.empty() && arguments[0] == "app") {
        AppOptions options;
        try {
            // Parsing alone sits in the try block, so an invalid_argument thrown while the app
            // runs is not mistaken for wrong usage.
            options = ParseAppArguments(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
        } catch (const std::invalid_argument& wrong) {
            err << "korvan: " << wrong.what() << "\n" << kUsageText;
            return kUsage;
        }
        return App(options, out, err);
    }
    if (arguments.empty() || arguments[0] != "open") {
        err << kUsageText;
        return kUsage;
    }
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    OpenOptions options;
    try {
        // Reads the backend options out of the full list first. The loop below goes over the same
        // arguments again, steps past these and handles the rest.
        options.backend = ParseOpenSpaceFromBackendArguments(rest);
    } catch (const std::invalid_argument& wrong) {
        err << "korvan: " << wrong.what() << "\n" << kUsageText;
        return kUsage;
    }
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& argument = rest[i];
        if (argument == "--uuid" || argument == "--backend" || argument == "--pincode") {
            // No backend request came out of the first reading although one of its options is
            // present, so the option lacks its --uuid.
            if (!options.backend) {
                err << "korvan: " << argument << " goes with --uuid\n" << kUsageText;
                return kUsage;
            }
            ++i;  // its value, read above
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--run") {
            // The value -1 stands for a missing or malformed number and falls outside the accepted
            // range, so one message covers each case.
            double seconds = -1.0;
            if (i + 1 < rest.size()) {
                const std::string& text = rest[++i];
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
                // from_chars stores 5 for "5s" and stops at the "s", so the leftover text has to
                // undo the value.
                if (error != std::errc() || end != text.data() + text.size()) seconds = -1.0;
            }
            // Written as a negated range so that a NaN, which fails both comparisons, is refused
            // too.
            if (!(seconds >= 0.0 && seconds <= 86400.0)) {
                err << "korvan: --run takes the seconds to run after the load, from 0 to 86400\n" << kUsageText;
                return kUsage;
            }
            options.runSeconds = seconds;
        } else if (argument == "--ray" || argument == "--camera-test") {
            const bool ray = argument == "--ray";
            const char* shape = ray ? "OX,OY,OZ,DX,DY,DZ" : "PX,PY,PZ,FX,FY,FZ";
            std::optional<PointAndDirection> value;
            // With no argument left, `i` stays on the option itself, and the message below uses
            // that to leave out the "(got ...)" part.
            if (i + 1 < rest.size()) value = ParsePointAndDirection(rest[++i]);
            if (!value) {
                err << "korvan: " << argument << " takes " << shape
                    << ": six numbers in metres separated by commas, the direction not zero";
                if (i < rest.size() && rest[i] != argument) err << " (got '" << Printable(rest[i]) << "')";
                err << "\n" << kUsageText;
                return kUsage;
            }
            (ray ? options.ray : options.cameraTest) = *value;
        } else if (!argument.empty() && argument[0] == '-') {
            // A leading dash marks an option, so a file whose name starts with one has to be given
            // with a path, as in "./-name".
            err << "korvan: unknown option " << argument << "\n" << kUsageText;
            return kUsage;
        } else if (options.file.empty()) {
            options.file = argument;
        } else {
            err << "korvan: open takes one file\n" << kUsageText;
            return kUsage;
        }
    }
    // This check and the next leave exactly one source, which Open relies on: it goes by whether
    // the backend is set and does not look at the file first.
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

// The presence of backend options selects the source; without them, the file named in the options
// is opened.
int Open(const OpenOptions& options, std::ostream& out, std::ostream& err) {
    return options.backend ? OpenFromBackend(options, out) : OpenFile(options, out);
}

}  // namespace korvan::tool

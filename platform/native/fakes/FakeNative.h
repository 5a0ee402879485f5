#pragma once
// Recording fakes of the native services for tests: each records its calls in order into a
// shared journal and answers as scripted. FakeNative puts them all in place for its lifetime.
// Main thread only.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/native/Native.h"

namespace korvan::native::fakes {

// Every fake call, as "Service.Call(argument)", in the order made.
using Journal = std::vector<std::string>;

std::string_view ToString(AlertButtonRole role);

class FakeAlerts final : public IAlerts, public std::enable_shared_from_this<FakeAlerts> {
public:
    explicit FakeAlerts(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

    struct Shown {
        AlertId Id = 0;
        Alert Content;
        bool Busy = false;
        bool Open = true;
    };

    AlertId Show(Alert alert) override;
    AlertId ShowBusy(std::string title, std::string message) override;
    void Dismiss(AlertId id) override;
    int ShownCount() const override;

    // Presses a button of the newest open alert: its action, then it closes and its dismissed
    // callback runs. Fails with std::logic_error when there is no such alert or button.
    void Press(AlertButtonRole role);
    void PressText(const std::string& text);
    // The next alerts shown are answered so on the frame after they appear, in order.
    void Script(AlertButtonRole role) { script_.push_back(role); }
    void ScriptText(std::string text) { script_.push_back(std::move(text)); }

    const std::vector<Shown>& All() const { return shown_; }
    // The newest open alert; std::logic_error when none is open.
    const Shown& Top() const;

private:
    void PressButton(AlertId id, size_t index);
    Shown* Find(AlertId id);
    void Answer(AlertId id, const std::variant<AlertButtonRole, std::string>& choice);

    std::shared_ptr<Journal> journal_;
    std::vector<Shown> shown_;
    std::deque<std::variant<AlertButtonRole, std::string>> script_;
    AlertId nextId_ = 1;
};

// Sheets shown are recorded and stay open until the test answers them: an entry by index or text,
// or no choice (as the back key would). Scripted answers come on the frame after the sheet opens.
class FakeOptionSheets final : public IOptionSheets, public std::enable_shared_from_this<FakeOptionSheets> {
public:
    explicit FakeOptionSheets(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

    struct Shown {
        uint64_t Id = 0;
        OptionSheet Sheet;
        bool Open = true;
    };

    void Show(OptionSheet sheet, OptionSheetAnswer answer) override;
    int ShownCount() const override;

    // Answers the newest open sheet; std::logic_error when none is open or it has no such entry.
    void Choose(int index);
    void ChooseText(const std::string& text);
    void CloseWithoutChoice();
    // Answers the sheet of that id (from All()), open under newer ones.
    void ChooseOn(uint64_t id, int index) { Answer(id, index); }
    // The next sheets shown are answered so on the frame after they appear, in order.
    void Script(int index) { script_.push_back(index); }
    void ScriptText(std::string text) { script_.push_back(std::move(text)); }
    void ScriptCloseWithoutChoice() { script_.push_back(std::monostate{}); }

    const std::vector<Shown>& All() const { return shown_; }
    // The newest open sheet; std::logic_error when none is open.
    const Shown& Top() const;

private:
    using Choice = std::variant<std::monostate, int, std::string>;
    void Answer(uint64_t id, const Choice& choice);

    std::shared_ptr<Journal> journal_;
    std::vector<Shown> shown_;
    std::map<uint64_t, OptionSheetAnswer> answers_;
    std::deque<Choice> script_;
    uint64_t nextId_ = 1;
};

// Keeps the settings like the desktop's bar and records each change; its height is set by the test.
class FakeStatusBar final : public DesktopStatusBar {
public:
    explicit FakeStatusBar(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
    void SetVisible(bool visible) override;
    void SetTranslucent(bool translucent) override;
    void SetDarkForeground(bool dark) override;
    void SetLowProfile(bool lowProfile) override;
    void SetIosStyle(int style) override;
    void SetIosAnimation(int animation) override;
    void SetFullScreen(bool fullScreen) override;
    float Height() const override { return height_; }
    void SetHeight(float height) { height_ = height; }

private:
    std::shared_ptr<Journal> journal_;
    float height_ = 0;
};

class FakeUrlOpener final : public IUrlOpener {
public:
    explicit FakeUrlOpener(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
    // Records the address; answers like the desktop opener: only http and https are opened.
    bool OpenUrl(const std::string& url) override;
    void OpenStore() override;
    void OpenAppSettings() override;
    const std::vector<std::string>& Opened() const { return opened_; }

private:
    std::shared_ptr<Journal> journal_;
    std::vector<std::string> opened_;
};

class FakeClipboard final : public IClipboard {
public:
    explicit FakeClipboard(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
    std::string GetText() const override { return text_; }
    void SetText(const std::string& text) override;

private:
    std::shared_ptr<Journal> journal_;
    std::string text_;
};

// Records each sheet as "Share.Share(title | text | file, file)" and keeps its content.
class FakeShareSheet final : public IShareSheet {
public:
    explicit FakeShareSheet(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
    void Share(const ShareContent& content) override;
    const std::vector<ShareContent>& Shared() const { return shared_; }

private:
    std::shared_ptr<Journal> journal_;
    std::vector<ShareContent> shared_;
};

// A web view with a scripted history: Load pushes the address, GoBack pops it. The page
// events are raised by the test (RaiseStarted, ...) or, with AutoFinish, by Load itself.
class FakeWebView final : public IWebView {
public:
    FakeWebView(std::shared_ptr<Journal> journal, std::string name) : journal_(std::move(journal)), name_(std::move(name)) {}

    void Load(const std::string& uri) override;
    void Show() override;
    void Hide() override;
    void Stop() override;
    void GoBack() override;
    bool CanGoBack() const override { return history_.size() > 1; }
    void SetImmersiveModeEnabled(bool enabled) override;
    void SetFrame(const Rect& frame) override;
    void SetReferenceRectTransform(engine::Ref<ui::RectTransform> rect) override;
    void Destroy() override;

    void RaiseStarted(const std::string& url) { pageStarted_.Invoke(url); }
    void RaiseFinished(int status, const std::string& url) { pageFinished_.Invoke(status, url); }
    void RaiseError(int code, const std::string& message) { pageError_.Invoke(code, message); }
    // What the view's owner answers to the page asking to close.
    bool AskToClose() { return shouldClose_ ? shouldClose_() : true; }

    const std::string& Name() const { return name_; }
    bool Visible() const { return visible_; }
    bool Destroyed() const { return destroyed_; }
    bool Immersive() const { return immersive_; }
    const std::vector<std::string>& History() const { return history_; }
    ui::RectTransform* ReferenceRect() const { return reference_.Get(); }
    std::optional<Rect> Frame() const { return frame_; }
    // Pretends the page has (or has not) history to go back to.
    void SetHistory(std::vector<std::string> history) { history_ = std::move(history); }

private:
    void Record(const std::string& call);

    std::shared_ptr<Journal> journal_;
    std::string name_;
    std::vector<std::string> history_;
    engine::Ref<ui::RectTransform> reference_;
    std::optional<Rect> frame_;
    bool visible_ = false;
    bool destroyed_ = false;
    bool immersive_ = false;
};

class FakeWebViews final : public IWebViews {
public:
    explicit FakeWebViews(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
    std::shared_ptr<IWebView> Create(const std::string& name) override;
    const std::vector<std::shared_ptr<FakeWebView>>& Created() const { return created_; }

private:
    std::shared_ptr<Journal> journal_;
    std::vector<std::shared_ptr<FakeWebView>> created_;
};

// Statuses as set; a request answers the scripted status at once or a frame later (when the
// answer is deferred), and the status becomes that answer.
class FakeDevicePermissions final : public IDevicePermissions {
public:
    enum class Kind { Camera, Photos, Microphone, Notifications };

    explicit FakeDevicePermissions(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

    void SetStatus(Kind kind, DevicePermissionStatus status) { statuses_[Index(kind)] = status; }
    // What the next requests of `kind` answer; without it a request answers the current status.
    void SetRequestAnswer(Kind kind, DevicePermissionStatus answer, bool nextFrame = false) {
        answers_[Index(kind)] = answer;
        deferred_[Index(kind)] = nextFrame;
    }

    DevicePermissionStatus GetCameraStatus() override { return Status(Kind::Camera); }
    DevicePermissionStatus GetPhotosStatus() override { return Status(Kind::Photos); }
    DevicePermissionStatus GetMicrophoneStatus() override { return Status(Kind::Microphone); }
    DevicePermissionStatus GetRemoteNotificationsStatus() override { return Status(Kind::Notifications); }
    void RequestCameraAccess(PermissionCallback callback) override { Request(Kind::Camera, std::move(callback)); }
    void RequestPhotosAccess(PermissionCallback callback) override { Request(Kind::Photos, std::move(callback)); }
    void RequestMicrophoneAccess(PermissionCallback callback) override { Request(Kind::Microphone, std::move(callback)); }
    void RequestRemoteNotificationsAccess(PermissionCallback callback) override {
        Request(Kind::Notifications, std::move(callback));
    }
    void OpenDeviceSettings() override;

private:
    static size_t Index(Kind kind) { return static_cast<size_t>(kind); }
    DevicePermissionStatus Status(Kind kind);
    void Request(Kind kind, PermissionCallback callback);

    std::shared_ptr<Journal> journal_;
    DevicePermissionStatus statuses_[4] = {};
    std::optional<DevicePermissionStatus> answers_[4];
    bool deferred_[4] = {};
};

// Puts every fake in place while it lives (a runtime must be running); the desktop services
// come back when it goes.
struct FakeNative {
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::shared_ptr<FakeAlerts> alerts = std::make_shared<FakeAlerts>(journal);
    std::shared_ptr<FakeOptionSheets> optionSheets = std::make_shared<FakeOptionSheets>(journal);
    std::shared_ptr<FakeStatusBar> statusBar = std::make_shared<FakeStatusBar>(journal);
    std::shared_ptr<FakeUrlOpener> urls = std::make_shared<FakeUrlOpener>(journal);
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>(journal);
    std::shared_ptr<FakeShareSheet> share = std::make_shared<FakeShareSheet>(journal);
    std::shared_ptr<FakeWebViews> webViews = std::make_shared<FakeWebViews>(journal);
    std::shared_ptr<FakeDevicePermissions> permissions = std::make_shared<FakeDevicePermissions>(journal);

    FakeNative();
    ~FakeNative();
    FakeNative(const FakeNative&) = delete;
    FakeNative& operator=(const FakeNative&) = delete;
};

}  // namespace korvan::native::fakes

/*
 * Stands in for system services by starting xdg-open and by writing to the clipboard. Web
 * addresses pass through OpenUrl, which checks them before a process is spawned; the store page
 * and the web views use the same route. Web views and the share sheet reach the opener and the
 * clipboard through Native, so a replacement set there is used here too.
 */
#include "platform/native/desktop/DesktopServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/engine/Log.h"
#include "platform/native/Native.h"

extern char** environ;

namespace korvan::native {

// Blocks until the program ends, and answers true only when it exited normally with status 0.
bool SpawnProcess(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers borrow from `argv`, which outlives the call; the cast is there because the C
    // interface takes non-const strings.
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    // The argument array must end with a null pointer.
    args.push_back(nullptr);
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // A nonzero result is the error itself, and there is no child to wait for.
    if (result != 0) return false;
    // xdg-open returns once the browser has the address; reaped so it leaves no zombie.
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit status has a meaning only after a normal exit, so that is tested first.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool DesktopUrlOpener::OpenUrl(const std::string& url) {
    if (!IsWebUrl(url)) {
        Log::Warning("Refused to open \"{}\": only http and https addresses are opened", url);
        return false;
    }
    // The address is a single argument and no shell reads it, so characters such as & and ? arrive
    // unchanged.
    if (!spawn_({"xdg-open", url})) {
        Log::Error("Could not open \"{}\" with xdg-open", url);
        return false;
    }
    Log::Info("Opened \"{}\" in the system browser", url);
    return true;
}

void DesktopUrlOpener::OpenStore() {
    if (storeUrl_.empty()) {
        Log::Warning("No store address is set");
        return;
    }
    // Goes through OpenUrl so the configured address meets the same http and https check.
    OpenUrl(storeUrl_);
}

void DesktopUrlOpener::OpenAppSettings() { Log::Info("The app's settings page is not available on the desktop"); }

void ClipboardShareSheet::Share(const ShareContent& content) {
    std::string shared = content.Text;
    for (const auto& file : content.Files) {
        // Text "Hi" with files a and b gives three lines; with no text the first path starts the
        // result, without a blank line.
        if (!shared.empty()) shared += '\n';
        shared += file;
    }
    Native::Clipboard().SetText(shared);
    Log::Info("Shared \"{}\": the text and {} file path(s) are on the clipboard", content.Title, content.Files.size());
}

namespace {

class DesktopWebView final : public IWebView {
public:
    explicit DesktopWebView(std::string name) : name_(std::move(name)) {}

    void Load(const std::string& uri) override {
        if (destroyed_) return;
        if (!IsWebUrl(uri)) {
            Log::Warning("{}: refused to load \"{}\": only http and https pages are loaded", name_, uri);
            return;
        }
        // The events are raised before Load returns, so handlers must be subscribed before it is
        // called.
        pageStarted_.Invoke(uri);
        // Status 200 says that the opener accepted the address, not what the web server answered.
        if (Native::Urls().OpenUrl(uri))
            pageFinished_.Invoke(200, uri);
        else
            pageError_.Invoke(-1, "the system browser could not open the page");
    }
    void Show() override {}
    void Hide() override {}
    void Stop() override {}
    void GoBack() override {}
    bool CanGoBack() const override { return false; }
    void SetImmersiveModeEnabled(bool) override {}
    void SetFrame(const Rect&) override {}
    void SetReferenceRectTransform(engine::Ref<ui::RectTransform>) override {}
    void Destroy() override {
        destroyed_ = true;
        // Releases whatever the handler captured.
        shouldClose_ = nullptr;
    }

private:
    std::string name_;
    bool destroyed_ = false;
};

}  // namespace

std::shared_ptr<IWebView> DesktopWebViews::Create(const std::string& name) {
    return std::make_shared<DesktopWebView>(name);
}

}  // namespace korvan::native

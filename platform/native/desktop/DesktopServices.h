#pragma once
// The desktop's native services apart from the drawn alerts: the system browser through
// xdg-open, an in-memory clipboard, web views that hand their page to the system browser and a
// share sheet that leaves what is shared on the clipboard.

#include <functional>
#include <string>
#include <vector>

#include "platform/native/Clipboard.h"
#include "platform/native/ShareSheet.h"
#include "platform/native/Urls.h"
#include "platform/native/WebView.h"

namespace korvan::native {

// Starts a program with arguments, without a shell; answers whether it started.
using ProcessSpawner = std::function<bool(const std::vector<std::string>& argv)>;
// posix_spawnp on the search path.
bool SpawnProcess(const std::vector<std::string>& argv);

// Opens http and https addresses with "xdg-open <url>"; everything else is refused and logged.
// The store is the maker's site (StoreUrl, a setting); the device settings page is a log line.
class DesktopUrlOpener final : public IUrlOpener {
public:
    explicit DesktopUrlOpener(ProcessSpawner spawn = SpawnProcess) : spawn_(std::move(spawn)) {}

    bool OpenUrl(const std::string& url) override;
    void OpenStore() override;
    void OpenAppSettings() override;

    const std::string& StoreUrl() const { return storeUrl_; }
    void SetStoreUrl(std::string url) { storeUrl_ = std::move(url); }

private:
    ProcessSpawner spawn_;
    std::string storeUrl_ = "https://korvan.app";
};

class MemoryClipboard final : public IClipboard {
public:
    std::string GetText() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

// No share sheet on the desktop: the text and then each file's path, one per line, go to the
// clipboard (Native::Clipboard()) for the user to paste where they like, and a log line tells so.
class ClipboardShareSheet final : public IShareSheet {
public:
    void Share(const ShareContent& content) override;
};

// No embedded browser: Load hands an http or https page to the URL opener and reports it as
// started and finished (status 200); there is never history to go back to, and nothing is drawn
// in the view's rectangle.
class DesktopWebViews final : public IWebViews {
public:
    std::shared_ptr<IWebView> Create(const std::string& name) override;
};

}  // namespace korvan::native

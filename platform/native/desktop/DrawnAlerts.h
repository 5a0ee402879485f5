#pragma once
// The desktop's alerts, drawn by the UI into the screen: a canvas above everything (sorting
// order 30000) with a dimmer over the whole screen and a centred panel of title, message and
// buttons left to right in the order added. The dimmer takes every touch, and while an alert is
// up the back key does nothing. Newer alerts lie above older ones. Main thread only.

#include <map>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/native/Alerts.h"
#include "platform/rx/Disposable.h"

namespace korvan::native {

// Sorting orders of the drawn native dialogs (alerts and option sheets): each call gives one
// above the last, all from 30000 up, above the app's canvases.
int NextNativeDialogSortingOrder();

class DrawnAlerts final : public IAlerts {
public:
    static constexpr int kSortingOrder = 30000;

    ~DrawnAlerts() override;

    AlertId Show(Alert alert) override;
    AlertId ShowBusy(std::string title, std::string message) override;
    void Dismiss(AlertId id) override;
    int ShownCount() const override { return static_cast<int>(open_.size()); }

private:
    struct Open {
        engine::Ref<engine::GameObject> root;
        std::function<void()> dismissed;
        DisposablePtr backHold;
    };
    AlertId Build(const Alert& alert, bool busy);
    void Press(AlertId id, const std::function<void()>& action);

    std::map<AlertId, Open> open_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // buttons' clicks check it
    AlertId nextId_ = 1;
};

}  // namespace korvan::native

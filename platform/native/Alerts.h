#pragma once
// Native alerts: a title, a message and buttons by role, closed only by a button (never by a
// touch outside) or by code. Texts arrive translated for alerts, without the right-to-left fix;
// the implementation applies it as a system dialog would. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace korvan::native {

enum class AlertButtonRole { Negative, Neutral, Positive };

struct AlertButton {
    AlertButtonRole Role = AlertButtonRole::Positive;
    std::string Text;
    std::function<void()> Action;  // may be empty
};

// What an alert shows and does. Buttons appear in the order they were added (left to right);
// callers add them in the platform's order (on iOS negative or neutral first, positive last).
struct Alert {
    std::string Title;
    std::string Message;
    std::vector<AlertButton> Buttons;
    // Called once the alert has gone, after the action of the button that closed it (also when
    // it is dismissed by code).
    std::function<void()> Dismissed;

    Alert& AddButton(AlertButtonRole role, std::string text, std::function<void()> action = {}) {
        Buttons.push_back({role, std::move(text), std::move(action)});
        return *this;
    }
    Alert& OnDismissed(std::function<void()> dismissed) {
        Dismissed = std::move(dismissed);
        return *this;
    }
};

using AlertId = uint64_t;  // 0 is never an alert

class IAlerts {
public:
    virtual ~IAlerts() = default;
    virtual AlertId Show(Alert alert) = 0;
    // An alert without buttons that stays until dismissed by code (a wait the user cannot cut).
    virtual AlertId ShowBusy(std::string title, std::string message) = 0;
    // Closes the alert without running a button's action; its dismissed callback runs. An alert
    // already gone is ignored.
    virtual void Dismiss(AlertId id) = 0;
    // How many alerts are on screen.
    virtual int ShownCount() const = 0;
};

}  // namespace korvan::native

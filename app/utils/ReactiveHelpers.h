#pragma once
// Small helpers the pages share: a command bound to a button, a lookup under several keys, and
// an animation's timing as editor-set settings.

#include <functional>
#include <initializer_list>

#include "platform/engine/GameObject.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Widgets.h"

namespace korvan::app {

// The button's interactable state follows the command's can-execute (at once and on change);
// each click executes the command with the parameter `getParameter` gives at that moment. The
// result ends both; the button keeps its last state.
template <class T>
DisposablePtr BindTo(const rx::ReactiveCommand<T>& command, ui::Button& button, std::function<T()> getParameter) {
    engine::Ref<ui::Button> target(button);
    auto both = std::make_shared<CompositeDisposable>();
    both->Add(command.CanExecute().Subscribe([target](const bool& can) {
        if (target) target->SetInteractable(can);
    }));
    both->Add(button.Clicks().Subscribe([command, getParameter](const rx::Unit&) { command.Execute(getParameter()); }));
    return both;
}

// The value of the first of `keys` present in `dictionary`; false and a default value when none is.
template <class Map, class Value, class Key = typename Map::key_type>
bool TryGetValue(const Map& dictionary, Value& value, std::initializer_list<Key> keys) {
    for (const Key& key : keys)
        if (auto it = dictionary.find(key); it != dictionary.end()) {
            value = it->second;
            return true;
        }
    value = Value{};
    return false;
}

// An animation's timing as settings carry it.
struct TweenSettings {
    float Delay = 0;                                 // seconds
    float Duration = 1;                              // seconds; callers pass it when they make the tween
    tween::Ease Ease = tween::Ease::InOutQuad;
};

// Sets the tween's delay and ease from `settings` (not its duration); returns the tween.
inline tween::Tween& SetSettings(tween::Tween& tween, const TweenSettings& settings) {
    tween.SetDelay(settings.Delay);
    tween.SetEase(settings.Ease);
    return tween;
}

}  // namespace korvan::app

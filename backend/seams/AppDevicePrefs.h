#pragma once
// The app shell's device preferences, as far as the backend client reads them: the language the
// user chose for the app. The app shell owns the one instance and restores the choice at start.
// Main thread.

#include "backend/seams/AppLanguage.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan {

class AppDevicePrefs {
public:
    rx::ReactiveProperty<AppLanguage> ChosenLanguage;
};

}  // namespace korvan

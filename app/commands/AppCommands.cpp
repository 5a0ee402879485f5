/*
 * Gives OpenDebugPage its can-execute source and starting value from the console's switch; a null
 * console leaves the command disabled.
 */
#include "app/commands/AppCommands.h"

#include "app/debug/AppDebugConsole.h"

namespace korvan::app {

namespace {
bool Enabled(const std::shared_ptr<AppDebugConsole>& console) { return console && console->IsEnabled(); }
}  // namespace

AppCommands::AppCommands(const std::shared_ptr<AppDebugConsole>& debugConsole)
    : OpenDebugPage(rx::ReactiveProperty<bool>(Enabled(debugConsole)), Enabled(debugConsole)) {}

}  // namespace korvan::app

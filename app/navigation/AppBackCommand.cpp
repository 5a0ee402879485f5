#include "app/navigation/AppBackCommand.h"

#include <algorithm>
#include <stdexcept>

namespace korvan::app {

void AppBackCommandStack::AddOrMoveToTop(const AppBackCommandPtr& command) {
    if (!command) return;
    std::erase(commands_, command);
    commands_.push_back(command);
}

bool AppBackCommandStack::Remove(const AppBackCommandPtr& command) {
    if (!command) return false;
    return std::erase(commands_, command) > 0;
}

bool AppBackCommandStack::Execute() {
    if (isExecuting_) throw std::logic_error("already executing");
    isExecuting_ = true;
    struct Release {
        AppBackCommandStack& stack;
        ~Release() {
            stack.isExecuting_ = false;
            stack.copy_.clear();
        }
    } release{*this};
    copy_ = commands_;
    // The walk holds its own snapshot: copy_ may be replaced only by a nested walk, which fails.
    for (auto it = copy_.rbegin(); it != copy_.rend(); ++it)
        if ((*it)->Execute()) return true;
    return false;
}

}  // namespace korvan::app

#pragma once
// How often each URL of a kind was handed out in a space since the last reset.

#include <map>
#include <string>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/rx/Disposable.h"

namespace korvan {

// One per space. Counts only grow between resets. Main thread only.
class SharedTotals final : public IDisposable {
public:
    using Interfaces = di::Interfaces<>;

    // Adds one to the count of (`type`, `uri`) and returns it: 1 for the first hand-out.
    int IncreaseTotal(const std::string& type, const std::string& uri) { return ++totals_[type][uri]; }
    // Forgets the counts of those URLs of the kind.
    void ResetTotals(const std::string& type, const std::vector<std::string>& uris) {
        auto found = totals_.find(type);
        if (found == totals_.end()) return;
        for (const auto& uri : uris) found->second.erase(uri);
    }
    void ResetTotals(const std::string& type, const std::string& uri) { ResetTotals(type, std::vector<std::string>{uri}); }
    void ResetTotalsOfType(const std::string& type) { totals_.erase(type); }
    void Dispose() override { totals_.clear(); }

private:
    std::map<std::string, std::map<std::string, int>> totals_;
};

}  // namespace korvan

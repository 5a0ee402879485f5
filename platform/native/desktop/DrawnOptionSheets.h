#pragma once
// The desktop's option sheets, drawn by the UI into the screen: a dimmer over the whole screen
// and a sheet along the bottom edge (centred, at most three quarters of the height wide, on a
// wide screen) with the title, the message, the entries top to bottom and the cancel entry apart
// at the bottom. Entries that do not fit scroll. Picking an entry answers its index; the back
// key (while no alert lies above), a touch on the dimmer, the sheet's objects going away and the
// program quitting answer no choice. Newer sheets and alerts lie above older ones. Main thread
// only.

#include <cstdint>
#include <map>
#include <optional>

#include "platform/engine/GameObject.h"
#include "platform/native/OptionSheets.h"
#include "platform/rx/Disposable.h"

namespace korvan::native {

class DrawnOptionSheets final : public IOptionSheets {
public:
    ~DrawnOptionSheets() override;

    void Show(OptionSheet sheet, OptionSheetAnswer answer) override;
    int ShownCount() const override { return static_cast<int>(open_.size()); }

private:
    class Watcher;
    struct Open {
        engine::Ref<engine::GameObject> root;
        engine::Ref<Watcher> watcher;
        OptionSheetAnswer answer;
        DisposablePtr backHold;
    };
    void Close(uint64_t id, std::optional<int> chosen, bool destroyRoot);
    bool IsTop(uint64_t id) const { return !open_.empty() && open_.rbegin()->first == id; }

    std::map<uint64_t, Open> open_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // what the sheets' objects call checks it
    uint64_t nextId_ = 1;
    DisposablePtr quitting_;
};

}  // namespace korvan::native

#pragma once
// The transforms that scripts attached to other transforms, kept in update order: an entry comes
// after the entry of the transform it follows, so chains are placed from the root outwards. One per
// space, owned by its Blocks controller, which runs UpdateSpots every frame after all other
// per-frame work. Main thread only.

#include <functional>
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/rx/Disposable.h"

namespace korvan::blocks {

class BlocksSpotAttachmentManager final : public IDisposable {
public:
    // Re-places the child; called with the parent.
    using Update = std::function<void(engine::Transform& parent)>;

    struct Attachment {
        engine::Ref<engine::Transform> child;
        engine::Ref<engine::Transform> parent;
        Update onUpdate;
    };

    // Inserts the attachment right after the last one whose child is `parent`, else at the front.
    void Attach(const engine::Ref<engine::Transform>& child, const engine::Ref<engine::Transform>& parent,
                Update onUpdate);
    // Removes the last attachment of `child`; false when it had none.
    bool Detach(const engine::Ref<engine::Transform>& child);
    // Calls each attachment's update with its parent, in list order. Attachments whose child or
    // parent was destroyed are skipped; a failing update is logged and the others still run.
    void UpdateSpots();
    void Dispose() override { attachments_.clear(); }

    const std::vector<Attachment>& attachments() const { return attachments_; }

private:
    std::vector<Attachment> attachments_;
};

}  // namespace korvan::blocks

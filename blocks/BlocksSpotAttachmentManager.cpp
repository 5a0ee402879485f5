/*
 * Keeps child-to-parent links in one list, where the position chosen by Attach decides when
 * UpdateSpots runs each callback.
 */
#include "blocks/BlocksSpotAttachmentManager.h"

#include "platform/engine/Log.h"

namespace korvan::blocks {

void BlocksSpotAttachmentManager::Attach(const engine::Ref<engine::Transform>& child,
                                         const engine::Ref<engine::Transform>& parent, Update onUpdate) {
    auto at = attachments_.begin();
    for (auto it = attachments_.rbegin(); it != attachments_.rend(); ++it)
        if (it->child == parent) {
            at = it.base();  // right after the entry found
            break;
        }
    attachments_.insert(at, Attachment{child, parent, std::move(onUpdate)});
}

bool BlocksSpotAttachmentManager::Detach(const engine::Ref<engine::Transform>& child) {
    for (auto it = attachments_.rbegin(); it != attachments_.rend(); ++it)
        if (it->child == child) {
            // A reverse iterator's base is one element further on, so it is advanced first to
            // erase the match itself.
            attachments_.erase(std::next(it).base());
            return true;
        }
    return false;
}

void BlocksSpotAttachmentManager::UpdateSpots() {
    // Updates may attach or detach: walk a copy.
    const auto attachments = attachments_;
    // An entry detached during this pass can still run in it; one attached during it waits for the
    // next call.
    for (const auto& attachment : attachments) {
        engine::Transform* parent = attachment.parent.Get();
        if (!parent || !attachment.child || !attachment.onUpdate) continue;
        try {
            attachment.onUpdate(*parent);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

}  // namespace korvan::blocks

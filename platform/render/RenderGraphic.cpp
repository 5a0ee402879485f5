#include "platform/render/RenderGraphic.h"

#include "platform/render/detail/IndexedList.h"

namespace korvan::render {
namespace {

detail::IndexedList<RenderGraphic>& List() {
    // Never destroyed: objects that end after static destruction has begun (a runtime held in a
    // static) still take themselves off the list.
    static auto* list = new detail::IndexedList<RenderGraphic>();
    return *list;
}

}  // namespace

RenderGraphic::~RenderGraphic() { UnlistFromRendering(); }

void RenderGraphic::ListForRendering() { List().Add(this, listIndex_); }

void RenderGraphic::UnlistFromRendering() { List().Remove(listIndex_); }

std::span<RenderGraphic* const> RenderGraphic::Listed() { return List().Items(); }

}  // namespace korvan::render

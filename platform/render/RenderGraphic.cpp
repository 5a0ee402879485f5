#include "platform/render/RenderGraphic.h"

#include <vector>

namespace korvan::render {
namespace {

std::vector<RenderGraphic*>& List() {
    static std::vector<RenderGraphic*> list;
    return list;
}

}  // namespace

RenderGraphic::~RenderGraphic() { UnlistFromRendering(); }

void RenderGraphic::ListForRendering() {
    if (listIndex_ >= 0) return;
    listIndex_ = static_cast<int>(List().size());
    List().push_back(this);
}

void RenderGraphic::UnlistFromRendering() {
    if (listIndex_ < 0) return;
    auto& list = List();
    RenderGraphic* last = list.back();
    list[listIndex_] = last;
    last->listIndex_ = listIndex_;
    list.pop_back();
    listIndex_ = -1;
}

std::span<RenderGraphic* const> RenderGraphic::Listed() { return List(); }

}  // namespace korvan::render

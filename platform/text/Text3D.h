#pragma once
// Text3D: a component that shows a text in solid letters of a font from the FontTable, built as
// one mesh on a child object "Text3DMesh" drawn with the component's materials.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace korvan::text {

enum class TextAlignment { Base, Start, Center, End, Justified };

// Builds while it is enabled on an active object: when it becomes so, and after each change of a
// setting made meanwhile; TextBuilt is raised after each build. A font name missing from the
// table builds an empty mesh. Lines are cut at "\n". Horizontally (major) Base and Start put the
// line's start at x = 0, Center centres it, End ends it there; Justified lines read as Start.
// Vertically (minor) Base puts the first baseline at y = 0, Start the first line's top, End the
// last line's bottom, Center the middle of the block. The letters extend from z = 0 to z = Depth;
// a depth of 0 or less draws their front faces only.
// Main thread only.
class Text3D final : public engine::Component {
public:
    const std::string& FontName() const { return fontName_; }
    void SetFontName(std::string name);
    // Metres.
    float Depth() const { return depth_; }
    void SetDepth(float depth);
    // The em height in metres.
    float Size() const { return size_; }
    void SetSize(float size);
    TextAlignment MajorAlignment() const { return major_; }
    void SetMajorAlignment(TextAlignment alignment);
    TextAlignment MinorAlignment() const { return minor_; }
    void SetMinorAlignment(TextAlignment alignment);
    const std::vector<std::shared_ptr<render::Material>>& Materials() const { return materials_; }
    void SetMaterials(std::vector<std::shared_ptr<render::Material>> materials);
    // UTF-8, drawn left to right as given.
    const std::string& Text() const { return text_; }
    void SetText(std::string text);

    engine::IEvent<>& TextBuilt() { return textBuilt_; }
    // The last built mesh; none before the first build.
    const std::shared_ptr<render::Mesh>& BuiltMesh() const { return mesh_; }
    // Builds now, whatever the enabled state.
    void Rebuild();

protected:
    void OnEnable() override { Rebuild(); }

private:
    void Changed();

    std::string fontName_;
    float depth_ = 0.1f;
    float size_ = 1.0f;
    TextAlignment major_ = TextAlignment::Base;
    TextAlignment minor_ = TextAlignment::Base;
    std::vector<std::shared_ptr<render::Material>> materials_;
    std::string text_;
    engine::Event<> textBuilt_;
    std::shared_ptr<render::Mesh> mesh_;
    engine::Ref<engine::GameObject> meshObject_;
};

}  // namespace korvan::text

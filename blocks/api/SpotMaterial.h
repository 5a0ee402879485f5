#pragma once
// The materials of a spot as scripts change them. Values are set as per-renderer property
// overrides (for a whole renderer, or for one material slot), so the spot's materials stay as they
// are; only copying materials from another spot replaces materials, by copies the Space module
// records and puts back. Every change goes to the spot's material state, which travels to the
// other users of a group; received states come back through the same objects.
//
// One ledger (SpotMaterialData) per spot script object records what scripts set; every material
// object of the spot shares it. A material object (`SpotMaterial`) is made at each read of a spot's
// `material` and belongs to the script that holds it. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blocks/Interpreter.h"
#include "blocks/api/documentation/Documentation.h"
#include "core/spots/IMaterialsSpotModel.h"
#include "core/spots/SpotMaterialState.h"
#include "platform/render/MaterialProperties.h"
#include "platform/render/Renderer.h"

namespace korvan {
class ISpotModel;
}

namespace korvan::blocks {

class SpaceModule;

using RendererRefs = std::vector<engine::Ref<render::Renderer>>;

enum class ShaderValueType { Float, Integer, Color, Vector };

// What a script set: a shader property (its name and value type) or the material base (the uuid
// of the spot whose materials were copied in). Equal: the same kind and value text.
struct LedgerProperty {
    enum class Kind { Shader, Material };
    Kind kind = Kind::Shader;
    std::string value;
    ShaderValueType valueType = ShaderValueType::Float;  // shader properties only

    static LedgerProperty Shader(std::string name, ShaderValueType type) { return {Kind::Shader, std::move(name), type}; }
    static LedgerProperty Material(std::string uuid) { return {Kind::Material, std::move(uuid), {}}; }
    friend bool operator==(const LedgerProperty& a, const LedgerProperty& b) {
        return a.kind == b.kind && a.value == b.value;
    }
};

// The ledger of one spot. A query names renderers R and a slot k (-1: every slot); an entry applies
// to it when its renderer is one of R and its slot is -1 or k.
class SpotMaterialData {
public:
    struct Entry {
        engine::Ref<render::Renderer> renderer;
        int materialIndex = -1;  // -1: the whole renderer
        LedgerProperty property;
    };

    // For each renderer, in order, without an entry of this property for that renderer and slot.
    void AddProperty(const RendererRefs& renderers, int materialIndex, const LedgerProperty& property);
    bool HasProperty(const render::Renderer* renderer, int materialIndex, const LedgerProperty& property) const;
    // None and slot -1: every entry. Otherwise the entries of those renderers, of any slot for -1
    // and of that slot only for another (whole-renderer entries stay then).
    void Reset(const RendererRefs* renderers, int materialIndex);

    // The value scripts set (the newest entry's renderer's overrides), else the first selected
    // renderer's material that has the property; monostate for none.
    ShaderParameterValue TryGetValue(const RendererRefs& renderers, int materialIndex, const std::string& name,
                                     ShaderValueType type) const;
    // Name to value of every shader property entry found for the query, in entry order.
    std::map<std::string, ShaderParameterValue> GetProperties(const RendererRefs& renderers, int materialIndex) const;
    // The newest material base entry that applies.
    std::optional<std::string> GetMaterialSpotBaseUuid(const RendererRefs& renderers, int materialIndex) const;

    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;  // oldest first
};

// Applies and reads values for one selection (renderers and slot). Reuses one override block for
// every renderer it touches.
class BlocksMaterialController {
public:
    explicit BlocksMaterialController(std::shared_ptr<SpotMaterialData> ledger) : ledger_(std::move(ledger)) {}

    void SetMaterialIndex(int materialIndex) { materialIndex_ = materialIndex; }
    void SetRenderers(RendererRefs renderers) { renderers_ = std::move(renderers); }
    int materialIndex() const { return materialIndex_; }
    const RendererRefs& renderers() const { return renderers_; }
    SpotMaterialData& ledger() const { return *ledger_; }

    // Reads each selected renderer's overrides (of the slot, or the whole renderer for -1), lets
    // `change` act on them and writes them back. Renderers without that slot are left out.
    template <class F>
    void Apply(F&& change);

    // Record in the ledger, then apply.
    void SetColor(const std::string& name, const Color& value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetVector(const std::string& name, const Vector4& value);
    void SetMaterialSpotBaseUuid(const std::string& uuid);
    std::optional<Color> GetColor(const std::string& name) const;
    std::optional<float> GetFloat(const std::string& name) const;
    std::optional<int> GetInteger(const std::string& name) const;
    std::optional<Vector4> GetVector(const std::string& name) const;
    std::optional<std::string> GetMaterialSpotBaseUuid() const;
    std::map<std::string, ShaderParameterValue> GetShaderParameterValues() const;
    // Resets this selection, then sets the script-set values of `other`'s selection here, except
    // the hit-test colour and the alpha cut-off.
    void CopyPropertiesFrom(const BlocksMaterialController& other);
    // Drops the selection's ledger entries and clears its overrides, keeping the hit-test
    // colouring's own values ("_HitTestColor", "_Cutoff" with "_AlphaCutOffSetByHitTestColorizer").
    void Reset();

private:
    void Set(const std::string& name, ShaderValueType type, const ShaderParameterValue& value);

    render::MaterialPropertyBlock scratch_;
    RendererRefs renderers_;
    int materialIndex_ = -1;
    std::shared_ptr<SpotMaterialData> ledger_;
};

// The script type `SpotMaterial`: a selection of a spot's renderers and slot, with chainable
// setters, getters, copying from another spot and reset. Owned by the script that read it.
class SpotMaterial final : public IBlocksAPIObject, public std::enable_shared_from_this<SpotMaterial> {
public:
    // Selects everything. `ledger`: the spot's shared ledger.
    SpotMaterial(SpaceModule& space, std::shared_ptr<ISpotModel> spotModel, std::shared_ptr<SpotMaterialData> ledger);

    std::vector<std::pair<std::string, HostFunction>> Members() override;
    std::vector<Property> Properties() override;
    std::string ToString() override { return "SpotMaterial"; }
    static docs::DocPtr GetDocumentation();

    // The selection: a slot (-1: all) and a scene object name (none: every renderer).
    void SelectMaterialId(int materialId);
    void SelectMeshName(std::optional<std::string> meshName);
    int materialId() const { return materialId_; }
    const std::optional<std::string>& meshName() const { return meshName_; }

    // Each records, applies and hands the state to the spot.
    void SetColor(const std::string& name, const Color& value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetVector(const std::string& name, const Vector4& value);
    std::optional<Color> GetColor(const std::string& name) const { return controller_.GetColor(name); }
    // Copies `other`'s materials and script-set values onto this selection.
    void Set(SpotMaterial& other);
    // Back to the materials the spot had before scripts changed them.
    void Reset();
    // A received list of material states, applied entry by entry through this object; the state
    // is not handed back to the spot meanwhile.
    void ApplyStates(const std::shared_ptr<ISpotMaterialState::MaterialStates>& states);
    // While suspended, changes are not handed to the spot's material state.
    void SetSuspendStateChanges(bool suspend) { suspendStateChanges_ = suspend; }

    ISpotModel& spotModel() const { return *spotModel_; }

private:
    // The spot's renderers that exist, with a scene object named as the selection says.
    RendererRefs SelectedRenderers() const;
    // Pushes the selection to the controller.
    void Invalidate();
    void HandStateToSpot();

    SpaceModule* space_;
    std::shared_ptr<ISpotModel> spotModel_;
    IMaterialsSpotModel* matSpot_;
    std::shared_ptr<SpotMaterialData> ledger_;
    BlocksMaterialController controller_;
    int materialId_ = -1;
    std::optional<std::string> meshName_;
    bool suspendStateChanges_ = false;
};

template <class F>
void BlocksMaterialController::Apply(F&& change) {
    for (const auto& ref : renderers_) {
        render::Renderer* renderer = ref.Get();
        if (!renderer) continue;
        if (materialIndex_ < 0) {
            renderer->GetPropertyBlock(scratch_);
            change(scratch_);
            renderer->SetPropertyBlock(scratch_);
        } else if (materialIndex_ < static_cast<int>(renderer->SharedMaterials().size())) {
            renderer->GetPropertyBlock(scratch_, materialIndex_);
            change(scratch_);
            renderer->SetPropertyBlock(scratch_, materialIndex_);
        }
    }
}

}  // namespace korvan::blocks

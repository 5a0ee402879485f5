/*
 * Lets scripts read and change the colours, shader values and materials of a spot's renderers.
 * Values live in the renderers' property blocks; the ledger records just which property was set on
 * which renderer and slot, and reads the values back from there. SpotMaterial holds the selection
 * (mesh name and slot) and refreshes the controller from it before each access, since the spot's
 * renderers can change. After a change it hands the whole resulting state to the spot's
 * MaterialUpdate command. ApplyStates works the other way: it replays stored states with that
 * hand-over suspended.
 */
#include "blocks/api/SpotMaterial.h"

#include <algorithm>
#include <cmath>

#include "blocks/api/BlocksSpot.h"
#include "blocks/api/ScriptArguments.h"
#include "blocks/api/ScriptVectors.h"
#include "blocks/api/SpaceModule.h"
#include "blocks/api/documentation/DocBuilders.h"
#include "core/spots/ISpotModel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Log.h"
#include "platform/render/Material.h"

namespace korvan::blocks {
namespace {

// The property behind the script's `color`, the one-argument setColor and the Color field of the
// command sent to the spot.
constexpr const char* kMainColor = "_Color";
// This and the cutoff belong to the target's own hit-test state, so CopyPropertiesFrom leaves them
// out by name.
constexpr const char* kHitTestColor = "_HitTestColor";
constexpr const char* kCutoff = "_Cutoff";
constexpr const char* kCutoffSetByHitTest = "_AlphaCutOffSetByHitTestColorizer";

// A null renderer matches nothing, so a ledger entry whose renderer is gone applies to no
// selection. Code that dereferences an entry's renderer relies on this check having passed.
bool Contains(const RendererRefs& renderers, const render::Renderer* renderer) {
    if (!renderer) return false;
    return std::any_of(renderers.begin(), renderers.end(), [renderer](const auto& r) { return r.Get() == renderer; });
}

// An entry for slot -1 covers all slots; any other entry covers just its own. An entry for slot 1
// applies to a query for slot 1, but not to one for slot 0 or -1.
bool Applies(const SpotMaterialData::Entry& entry, const RendererRefs& renderers, int materialIndex) {
    return Contains(renderers, entry.renderer.Get()) && (entry.materialIndex == -1 || entry.materialIndex == materialIndex);
}

// Property blocks keep each value as four components: scalars sit in x, colours use x, y, z, w as
// r, g, b, a.
ShaderParameterValue ValueOf(const render::PropertyValue& value, ShaderValueType type) {
    switch (type) {
    case ShaderValueType::Float: return value.value.x;
    // Integers are stored as floats here, so they are rounded rather than truncated: 1.9999 reads
    // as 2.
    case ShaderValueType::Integer: return static_cast<int>(std::lround(value.value.x));
    case ShaderValueType::Color: return Color(value.value.x, value.value.y, value.value.z, value.value.w);
    case ShaderValueType::Vector: return value.value;
    }
    return {};
}

// The counterpart for a value that comes from the material itself, which has a getter per type.
ShaderParameterValue ValueOf(const render::Material& material, const std::string& name, ShaderValueType type) {
    switch (type) {
    case ShaderValueType::Float: return material.GetFloat(name);
    case ShaderValueType::Integer: return material.GetInt(name);
    case ShaderValueType::Color: return material.GetColor(name);
    case ShaderValueType::Vector: return material.GetVector(name);
    }
    return {};
}

// Gives nullopt both for an empty value and for one held as a different type; nothing is
// converted.
template <class T>
std::optional<T> As(const ShaderParameterValue& value) {
    if (const T* found = std::get_if<T>(&value)) return *found;
    return std::nullopt;
}

// Checks that the first argument is text before reading it. `what` is the script function's name
// and starts the error message, as in "setFloat takes the name of a shader property."
std::string NameArgument(const HostCall& call, const char* what) {
    if (!call.IsString(0)) throw ScriptThrow(std::string(what) + " takes the name of a shader property.");
    return call.String(0);
}

}  // namespace

// --- SpotMaterialData ---------------------------------------------------------------------------

bool SpotMaterialData::HasProperty(const render::Renderer* renderer, int materialIndex,
                                   const LedgerProperty& property) const {
    // Compares the slot exactly, unlike Applies: an entry for slot -1 does not count as one for
    // slot 0, so both can be recorded for the same property.
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.renderer.Get() == renderer && entry.materialIndex == materialIndex && entry.property == property;
    });
}

// Adds one entry per renderer. Setting the same property again adds nothing, because the ledger
// stores no shader value that would need updating.
void SpotMaterialData::AddProperty(const RendererRefs& renderers, int materialIndex, const LedgerProperty& property) {
    for (const auto& renderer : renderers)
        if (renderer && !HasProperty(renderer.Get(), materialIndex, property))
            entries_.push_back({renderer, materialIndex, property});
}

// A null list means all renderers and -1 means all slots.
void SpotMaterialData::Reset(const RendererRefs* renderers, int materialIndex) {
    // This path also drops entries whose renderer is gone; the filtered path with a renderer list
    // keeps them, since Contains never matches null.
    if (!renderers && materialIndex == -1) {
        entries_.clear();
        return;
    }
    std::erase_if(entries_, [&](const Entry& entry) {
        const bool ofRenderer = !renderers || Contains(*renderers, entry.renderer.Get());
        // A given slot removes entries for exactly that slot. Reset for slot 2 leaves an entry
        // recorded for slot -1 in place.
        return ofRenderer && (materialIndex == -1 || entry.materialIndex == materialIndex);
    });
}

// Looks first at what scripts set, newest ledger entry first, then at the renderers' materials. An
// empty result means neither source has the property.
ShaderParameterValue SpotMaterialData::TryGetValue(const RendererRefs& renderers, int materialIndex,
                                                   const std::string& name, ShaderValueType type) const {
    const auto property = LedgerProperty::Shader(name, type);
    const int id = render::PropertyToID(name);
    render::MaterialPropertyBlock block;
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (!(entry->property == property) || !Applies(*entry, renderers, materialIndex)) continue;
        render::Renderer& renderer = *entry->renderer;
        // The value must be read from the same block it was written to: the renderer-wide one for
        // slot -1, otherwise the one of that slot.
        if (entry->materialIndex < 0)
            renderer.GetPropertyBlock(block);
        else if (entry->materialIndex < static_cast<int>(renderer.SharedMaterials().size()))
            renderer.GetPropertyBlock(block, entry->materialIndex);
        else
            continue;
        // An entry is no proof that the value is still there, as the block may have been cleared
        // since. Without a value the next older entry is tried.
        if (const auto* value = block.FindSet(id)) return ValueOf(*value, type);
    }
    // No property block had the value, so the first renderer in the list whose material has the
    // property answers.
    for (const auto& ref : renderers) {
        const render::Renderer* renderer = ref.Get();
        if (!renderer) continue;
        const auto& materials = renderer->SharedMaterials();
        if (materialIndex >= static_cast<int>(materials.size())) continue;
        const auto& material = materials[static_cast<size_t>(std::max(materialIndex, 0))];
        if (material && material->HasProperty(id)) return ValueOf(*material, name, type);
    }
    return {};
}

// Takes the names from the ledger and the values from TryGetValue. If one name was recorded under
// two types, the later entry decides the value.
std::map<std::string, ShaderParameterValue> SpotMaterialData::GetProperties(const RendererRefs& renderers,
                                                                           int materialIndex) const {
    std::map<std::string, ShaderParameterValue> properties;
    for (const auto& entry : entries_) {
        // Entries of the other kind carry a spot's uuid instead of a shader property name.
        if (entry.property.kind != LedgerProperty::Kind::Shader) continue;
        auto value = TryGetValue(renderers, materialIndex, entry.property.value, entry.property.valueType);
        if (!std::holds_alternative<std::monostate>(value)) properties[entry.property.value] = std::move(value);
    }
    return properties;
}

// Searches from the end, so the entry added last for this selection wins; nullopt means no entry
// applies.
std::optional<std::string> SpotMaterialData::GetMaterialSpotBaseUuid(const RendererRefs& renderers,
                                                                    int materialIndex) const {
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
        if (entry->property.kind == LedgerProperty::Kind::Material && Applies(*entry, renderers, materialIndex))
            return entry->property.value;
    return std::nullopt;
}

// --- BlocksMaterialController -------------------------------------------------------------------

void BlocksMaterialController::Set(const std::string& name, ShaderValueType type, const ShaderParameterValue& value) {
    // The ledger entry is what makes the value show up later in GetShaderParameterValues, and so
    // in the state handed to the spot; writing the block alone would lose it there.
    ledger_->AddProperty(renderers_, materialIndex_, LedgerProperty::Shader(name, type));
    const int id = render::PropertyToID(name);
    Apply([&](render::MaterialPropertyBlock& block) {
        // The value holds one type at a time, so at most one of these lines writes, and an empty
        // value writes nothing. `type` has to match the type held, because reading back goes by
        // `type`.
        if (const auto* color = std::get_if<Color>(&value)) block.SetColor(id, *color);
        if (const auto* number = std::get_if<float>(&value)) block.SetFloat(id, *number);
        if (const auto* integer = std::get_if<int>(&value)) block.SetInt(id, *integer);
        if (const auto* vector = std::get_if<Vector4>(&value)) block.SetVector(id, *vector);
    });
}

void BlocksMaterialController::SetColor(const std::string& name, const Color& value) {
    Set(name, ShaderValueType::Color, value);
}
void BlocksMaterialController::SetFloat(const std::string& name, float value) { Set(name, ShaderValueType::Float, value); }
void BlocksMaterialController::SetInteger(const std::string& name, int value) {
    Set(name, ShaderValueType::Integer, value);
}
void BlocksMaterialController::SetVector(const std::string& name, const Vector4& value) {
    Set(name, ShaderValueType::Vector, value);
}
// Touches the ledger only: the uuid tells where the material came from and changes nothing on the
// renderer.
void BlocksMaterialController::SetMaterialSpotBaseUuid(const std::string& uuid) {
    ledger_->AddProperty(renderers_, materialIndex_, LedgerProperty::Material(uuid));
}

// The typed getters give nullopt when the property is found neither in a block nor in a material.
// A value the script never set can therefore still be returned, read from the material.
std::optional<Color> BlocksMaterialController::GetColor(const std::string& name) const {
    return As<Color>(ledger_->TryGetValue(renderers_, materialIndex_, name, ShaderValueType::Color));
}
std::optional<float> BlocksMaterialController::GetFloat(const std::string& name) const {
    return As<float>(ledger_->TryGetValue(renderers_, materialIndex_, name, ShaderValueType::Float));
}
std::optional<int> BlocksMaterialController::GetInteger(const std::string& name) const {
    return As<int>(ledger_->TryGetValue(renderers_, materialIndex_, name, ShaderValueType::Integer));
}
std::optional<Vector4> BlocksMaterialController::GetVector(const std::string& name) const {
    return As<Vector4>(ledger_->TryGetValue(renderers_, materialIndex_, name, ShaderValueType::Vector));
}
std::optional<std::string> BlocksMaterialController::GetMaterialSpotBaseUuid() const {
    return ledger_->GetMaterialSpotBaseUuid(renderers_, materialIndex_);
}
std::map<std::string, ShaderParameterValue> BlocksMaterialController::GetShaderParameterValues() const {
    return ledger_->GetProperties(renderers_, materialIndex_);
}

void BlocksMaterialController::CopyPropertiesFrom(const BlocksMaterialController& other) {
    // Clears the earlier values first, so properties that `other` does not have do not linger on
    // the target.
    Reset();
    for (const auto& [name, value] : other.GetShaderParameterValues()) {
        if (name == kHitTestColor || name == kCutoff) continue;
        // Going through the typed setters writes the block and also records each property in this
        // controller's ledger.
        if (const auto* color = std::get_if<Color>(&value)) SetColor(name, *color);
        if (const auto* number = std::get_if<float>(&value)) SetFloat(name, *number);
        if (const auto* integer = std::get_if<int>(&value)) SetInteger(name, *integer);
        if (const auto* vector = std::get_if<Vector4>(&value)) SetVector(name, *vector);
    }
}

// Removes the script's values from ledger and blocks but keeps the hit-test state, which shares
// the same blocks. A block with _Color, _Cutoff 0.3 and the hit-test marker at 1 keeps the cutoff
// and the marker; without the marker the cutoff goes too.
void BlocksMaterialController::Reset() {
    ledger_->Reset(&renderers_, materialIndex_);
    const int hitTestColor = render::ShaderProperties::HitTestColor();
    const int cutoff = render::ShaderProperties::Cutoff();
    const int cutoffSetByHitTest = render::ShaderProperties::AlphaCutOffSetByHitTestColorizer();
    Apply([&](render::MaterialPropertyBlock& block) {
        const auto* color = block.FindSet(hitTestColor);
        // Copied out now because the pointer leads into the block, which is cleared below. With no
        // hit-test colour set, the clear colour is written instead.
        const Color keptColor = color ? Color(color->value.x, color->value.y, color->value.z, color->value.w) : Color::Clear();
        const auto* setByHitTest = block.FindSet(cutoffSetByHitTest);
        const bool keepCutoff = setByHitTest && setByHitTest->value.x > 0.0f;
        const float keptCutoff = block.GetFloat(cutoff);
        block.Clear();
        block.SetColor(hitTestColor, keptColor);
        // The marker is written back with the cutoff; otherwise the next Reset would take the
        // cutoff for a script value and drop it.
        if (keepCutoff) {
            block.SetFloat(cutoff, keptCutoff);
            block.SetInt(cutoffSetByHitTest, 1);
        }
    });
}

// --- SpotMaterial -------------------------------------------------------------------------------

SpotMaterial::SpotMaterial(SpaceModule& space, std::shared_ptr<ISpotModel> spotModel,
                           std::shared_ptr<SpotMaterialData> ledger)
    : space_(&space),
      spotModel_(std::move(spotModel)),
      matSpot_(dynamic_cast<IMaterialsSpotModel*>(spotModel_.get())),
      ledger_(std::move(ledger)),
      controller_(ledger_) {
    // Members are initialized in the order of their declaration, so spotModel_ must be declared
    // before matSpot_ and ledger_ before controller_. This call gives the controller its first
    // selection.
    Invalidate();
}

// Reads the spot's current renderer list on each call. A model without materials or a null list
// gives an empty selection, on which the setters have no renderer to change.
RendererRefs SpotMaterial::SelectedRenderers() const {
    RendererRefs selected;
    if (!matSpot_) return selected;
    const SpotRendererList list = matSpot_->Renderers().Value();
    if (!list) return selected;
    for (const auto& renderer : *list) {
        if (!renderer) continue;
        // The mesh name is compared exactly, case included, with the name of the renderer's scene
        // object.
        if (meshName_ && renderer->GetGameObject().Name() != *meshName_) continue;
        selected.push_back(renderer);
    }
    return selected;
}

// Has to run before the controller is read or written; otherwise it would work on the renderers
// and slot of an earlier call.
void SpotMaterial::Invalidate() {
    controller_.SetMaterialIndex(materialId_);
    controller_.SetRenderers(SelectedRenderers());
}

// The selection stays on this object after the call: in materialId(1).setColor(c) the colour goes
// to slot 1, and so do later calls until another slot is chosen. -1 selects all slots.
void SpotMaterial::SelectMaterialId(int materialId) {
    materialId_ = materialId;
    Invalidate();
}

// nullopt removes the filter and selects all meshes again.
void SpotMaterial::SelectMeshName(std::optional<std::string> meshName) {
    meshName_ = std::move(meshName);
    Invalidate();
}

// Sends the full state of the current selection, not just the last change. Does nothing while
// ApplyStates is replaying, since the states being applied would otherwise be sent back as new
// changes.
void SpotMaterial::HandStateToSpot() {
    if (suspendStateChanges_ || !matSpot_) return;
    MaterialCommandParams params;
    params.ShaderParameterValues = controller_.GetShaderParameterValues();
    // Also filled when no script set the main colour, as the getter falls back to the material's
    // own.
    params.Color = controller_.GetColor(kMainColor);
    params.MaterialSpotBaseUuid = controller_.GetMaterialSpotBaseUuid();
    params.MeshName = meshName_;
    params.MaterialId = materialId_;
    matSpot_->MaterialUpdate().Execute(params);
}

// The setters share this order: refresh the selection, write, then hand over. The hand-over reads
// the values back from the controller, so it must come last.
void SpotMaterial::SetColor(const std::string& name, const Color& value) {
    Invalidate();
    controller_.SetColor(name, value);
    HandStateToSpot();
}
void SpotMaterial::SetFloat(const std::string& name, float value) {
    Invalidate();
    controller_.SetFloat(name, value);
    HandStateToSpot();
}
void SpotMaterial::SetInteger(const std::string& name, int value) {
    Invalidate();
    controller_.SetInteger(name, value);
    HandStateToSpot();
}
void SpotMaterial::SetVector(const std::string& name, const Vector4& value) {
    Invalidate();
    controller_.SetVector(name, value);
    HandStateToSpot();
}

void SpotMaterial::Set(SpotMaterial& other) {
    const RendererRefs targets = SelectedRenderers();
    // With no renderer selected the call ends here, before anything is reset or sent.
    if (targets.empty()) return;
    other.Invalidate();
    // Holds shared pointers to the source materials, so they stay available even if a target is
    // also one of the source renderers and has its materials replaced.
    std::vector<std::vector<std::shared_ptr<render::Material>>> sources;
    for (const auto& ref : other.controller_.renderers()) {
        const auto& materials = ref->SharedMaterials();
        const int slot = other.materialId_;
        // A slot selected on the source gives a one-element array. With slot 2 chosen there and -1
        // here, every slot of the target gets a copy of that one material.
        if (slot >= 0 && slot < static_cast<int>(materials.size())) {
            if (materials[static_cast<size_t>(slot)]) sources.push_back({materials[static_cast<size_t>(slot)]});
        } else {
            // No slot is selected, or this renderer lacks it: the whole array is passed and
            // CopyMaterials matches it slot by slot.
            sources.push_back(materials);
        }
    }
    controller_.SetMaterialIndex(materialId_);
    controller_.SetRenderers(targets);
    controller_.CopyPropertiesFrom(other.controller_);
    space_->CopyMaterials(sources, targets, materialId_);
    // The origin is passed along: if A was set from B and C is then set from A, C records B. A
    // source with no recorded origin counts as the origin itself.
    const auto base = other.controller_.GetMaterialSpotBaseUuid();
    // Must follow CopyPropertiesFrom, whose Reset would remove this ledger entry again.
    controller_.SetMaterialSpotBaseUuid(base ? *base : other.spotModel_->Uuid().ToString());
    HandStateToSpot();
}

void SpotMaterial::Reset() {
    if (!matSpot_) return;
    Invalidate();
    // Clears shader values for the current mesh and slot, while ResetMaterials below goes through
    // all of the spot's renderers that have recorded materials.
    controller_.Reset();
    space_->ResetMaterials(*spotModel_);
    if (suspendStateChanges_) return;
    MaterialCommandParams empty;
    // A command with no values for slot -1 tells the spot that its scripted material state is
    // gone. It is held back during ApplyStates like any other hand-over.
    empty.MaterialId = -1;
    matSpot_->MaterialUpdate().Execute(empty);
}

// Replaces the current look with stored states, in their order. Each state moves the selection, so
// the script's own mesh and slot are saved first and put back at the end. Null states amount to a
// reset without a command.
void SpotMaterial::ApplyStates(const std::shared_ptr<ISpotMaterialState::MaterialStates>& states) {
    // The earlier flag is restored instead of plain false, so a call made while changes are
    // already suspended does not end that suspension.
    const bool wasSuspended = suspendStateChanges_;
    const int ownId = materialId_;
    const auto ownMesh = meshName_;
    suspendStateChanges_ = true;
    // Runs on both the normal and the throwing path. Without it an exception would leave the
    // hand-over suspended and the selection on some state's mesh.
    const auto restore = [&] {
        materialId_ = ownId;
        meshName_ = ownMesh;
        Invalidate();
        suspendStateChanges_ = wasSuspended;
    };
    try {
        Reset();
        if (states && states->States) {
            for (const auto& entry : *states->States) {
                materialId_ = entry.MaterialId;
                meshName_ = entry.MeshName;
                Invalidate();
                // The base material comes before the colours, because Set clears the values of the
                // selection and would wipe colours applied earlier.
                if (entry.MaterialSpotBaseUuid) {
                    const auto id = Guid::TryParse(*entry.MaterialSpotBaseUuid);
                    // A uuid that does not parse, an unknown spot or one without materials skips
                    // only the base; the state's colour and values are still applied.
                    auto base = id ? space_->GetSpot(*id) : nullptr;
                    if (base && SpaceModule::SupportsMaterial(base->spotModel())) {
                        auto source = base->NewMaterial();
                        Set(*source);
                    }
                }
                if (entry.Color) SetColor(kMainColor, *entry.Color);
                // Applied after Color, so a `_Color` among these values overrides it.
                for (const auto& [name, value] : entry.ShaderParameterValues()) {
                    if (const auto* color = std::get_if<Color>(&value)) SetColor(name, *color);
                    if (const auto* number = std::get_if<float>(&value)) SetFloat(name, *number);
                    if (const auto* integer = std::get_if<int>(&value)) SetInteger(name, *integer);
                    if (const auto* vector = std::get_if<Vector4>(&value)) SetVector(name, *vector);
                }
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

std::vector<std::pair<std::string, HostFunction>> SpotMaterial::Members() {
    // Makes a function return the material itself, which allows chains such as
    // meshName("Door").setColor(c). If the body throws, nothing is returned.
    const auto chained = [](std::function<void(HostCall&)> body) -> HostFunction {
        return [body = std::move(body)](HostCall& call) {
            body(call);
            call.ReturnThis();
        };
    };
    // Scripts see a missing value as null, not as an error.
    const auto optional = [](HostCall& call, const auto& value) {
        if (value)
            call.Return(ToScript(*value));
        else
            call.Return(nullptr);
    };
    return {
        // setColor(color) sets the main colour; setColor(name, color) a named one.
        {"setColor", chained([this](HostCall& call) {
             // Two arguments or a leading string mean the named form, so setColor("_Albedo", c)
             // goes here and setColor(c) to the main colour below.
             if (call.Count() >= 2 || call.IsString(0)) {
                 const std::string name = NameArgument(call, "setColor");
                 const auto color = ReadColor(call.Value(1));
                 if (!color) throw ScriptThrow("setColor takes a property name and a colour (r, g, b, a).");
                 SetColor(name, *color);
                 return;
             }
             // A null colour changes nothing, yet the chain continues because the wrapper still
             // returns the material.
             if (call.IsNullOrUndefined(0)) return;
             const auto color = ReadColor(call.Value(0));
             if (!color) throw ScriptThrow("setColor takes a colour (r, g, b, a).");
             SetColor(kMainColor, *color);
         })},
        {"materialId", chained([this](HostCall& call) {
             // The cast drops the fraction: 1.7 selects slot 1.
             SelectMaterialId(static_cast<int>(NumberArgument(call, 0, "materialId")));
         })},
        {"meshName", chained([this](HostCall& call) {
             // meshName(null) or meshName() lifts the mesh filter instead of looking for an empty
             // name.
             SelectMeshName(call.IsNullOrUndefined(0) ? std::nullopt : std::optional<std::string>(call.String(0)));
         })},
        {"all", chained([](HostCall&) {})},
        {"set", chained([this](HostCall& call) {
             // The cast gives null both for a missing object and for an object of another type, so
             // either one ends in the script error.
             auto other = std::dynamic_pointer_cast<SpotMaterial>(call.Object(0));
             if (!other) throw ScriptThrow("set takes the material of a spot (SpotMaterial).");
             Set(*other);
         })},
        {"setInteger", chained([this](HostCall& call) {
             const std::string name = NameArgument(call, "setInteger");
             // Fractions are cut toward zero, so 2.9 sets 2.
             SetInteger(name, static_cast<int>(NumberArgument(call, 1, "setInteger")));
         })},
        {"setFloat", chained([this](HostCall& call) {
             const std::string name = NameArgument(call, "setFloat");
             SetFloat(name, static_cast<float>(NumberArgument(call, 1, "setFloat")));
         })},
        {"setVector", chained([this](HostCall& call) {
             const std::string name = NameArgument(call, "setVector");
             const auto vector = ReadVector4(call.Value(1));
             if (!vector) throw ScriptThrow("setVector takes a property name and a vector (x, y, z, w).");
             SetVector(name, *vector);
         })},
        {"getInteger", [this](HostCall& call) {
             // Reading needs the refresh too, since the spot's renderers may have changed since
             // the last call. Getters return the value, so they end a chain.
             Invalidate();
             const auto value = controller_.GetInteger(NameArgument(call, "getInteger"));
             if (value)
                 call.ReturnNumber(*value);
             else
                 call.Return(nullptr);
         }},
        {"getFloat", [this](HostCall& call) {
             Invalidate();
             const auto value = controller_.GetFloat(NameArgument(call, "getFloat"));
             if (value)
                 call.ReturnNumber(*value);
             else
                 call.Return(nullptr);
         }},
        {"getVector", [this, optional](HostCall& call) {
             Invalidate();
             optional(call, controller_.GetVector(NameArgument(call, "getVector")));
         }},
        {"getColor", [this, optional](HostCall& call) {
             Invalidate();
             optional(call, controller_.GetColor(NameArgument(call, "getColor")));
         }},
        {"reset", chained([this](HostCall&) { Reset(); })},
    };
}

std::vector<IBlocksAPIObject::Property> SpotMaterial::Properties() {
    return {{"color",
             [this](HostCall& call) {
                 // With several materials selected this gives one colour: the newest one set by
                 // script, else that of the first renderer whose material has the property.
                 Invalidate();
                 const auto color = controller_.GetColor(kMainColor);
                 if (color)
                     call.Return(ToScript(*color));
                 else
                     call.Return(nullptr);
             },
             [this](HostCall& call) {
                 // Assigning null is ignored; it does not restore the original colour, which is
                 // what reset is for.
                 if (call.IsNullOrUndefined(0)) return;
                 const auto color = ReadColor(call.Value(0));
                 if (!color) throw ScriptThrow("color takes a colour (r, g, b, a).");
                 SetColor(kMainColor, *color);
             }}};
}

// --- Documentation ------------------------------------------------------------------------------

docs::DocPtr SpotMaterial::GetDocumentation() {
    using namespace docs;
    using namespace docs::build;
    const char* v = "1.4.2";
    const std::string shaderHint = " A custom shader is reached by this when it names its main color property '_Color'.";
    // Builds the description of the name parameter: name("_Type", "set") reads "Name of the
    // property to set (e.g. '_Type')."
    const auto name = [v](const char* example, const char* verb) {
        return Param(v, "name", std::string("Name of the property to ") + verb + " (e.g. '" + example + "').",
                     BDType::String);
    };
    // Captures by reference, which works because the builders are only called within this
    // function. setter("setFloat", "float", ...) yields "Sets the float value of a shader property
    // ...".
    const auto setter = [&](const char* function, const char* kind, const char* example, BDType type,
                            const char* value) {
        return ClassFunc(v, function, "SpotMaterial",
                         std::string("Sets the ") + kind +
                             " value of a shader property and returns the SpotMaterial object for chaining.",
                         {name(example, "set"), Param(v, "value", std::string("Value to set (e.g. '") + value + "').", type)});
    };
    // Uses Func with a value type where the setters use ClassFunc, because getters return the
    // value and not the material.
    const auto getter = [&](const char* function, const char* kind, const char* example, BDType type) {
        return Func(v, function, std::string("Gets the ") + kind + " value of a shader property.",
                    {name(example, "get")}, type);
    };
    // Written by hand and not derived from Members() or Properties(), so a change to a script
    // function needs the matching change here. setColor has two entries, one for each form that
    // Members() tells apart by its arguments.
    std::vector<DocPtr> members = {
        Var(v, "color", BDType::Color,
            "Get or set the main color of all materials. Uses the shader property named '_Color'." + shaderHint),
        ClassFunc(v, "setColor", "SpotMaterial",
                  "Sets the main color and returns the SpotMaterial object for chaining. Same as setting the color "
                  "property.",
                  {Param(v, "color", "The new color. Sets the value of the shader property named '_Color'." + shaderHint,
                         BDType::Color)}),
        ClassFunc(v, "materialId", "SpotMaterial", "Selects only the material at specified slot number.",
                  {Param(v, "materialId", "The material slot number to select.", BDType::Number)}),
        ClassFunc(v, "meshName", "SpotMaterial",
                  "Selects only the material from specified mesh name. This mesh can also be any submesh in the "
                  "internal hierarchy of the spot.",
                  {Param(v, "meshName", "The mesh name to select.", BDType::String)}),
        ClassFunc(v, "set", "SpotMaterial", "Sets the material and returns the SpotMaterial object for chaining.",
                  {ClassParam(v, "material", "The material to assign.", "SpotMaterial")}),
        setter("setInteger", "integer", "_Type", BDType::Number, "2"),
        setter("setFloat", "float", "_Progress", BDType::Number, "0.5"),
        setter("setVector", "vector", "_Direction", BDType::Vector4, "new Vector4(1.2, 3.4, 5, 0)"),
        setter("setColor", "color", "_Albedo", BDType::Color, "new Color(1, 0, 0, 1)"),
        getter("getInteger", "integer", "_Type", BDType::Number),
        getter("getFloat", "float", "_Progress", BDType::Number),
        getter("getVector", "vector", "_Direction", BDType::Vector4),
        getter("getColor", "color", "_Albedo", BDType::Color),
        ClassFunc(v, "reset", "SpotMaterial",
                  "Resets the material back to its original and returns the SpotMaterial object for chaining."),
    };
    return std::make_shared<BDObject>(
        v, "SpotMaterial", "Properties and chainable functions to set or modify the visual material of a spot.", false,
        std::move(members));
}

}  // namespace korvan::blocks

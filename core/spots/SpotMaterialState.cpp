/*
 * Splits the mixed-type shader parameters of a material command into four maps, one per value
 * type, and joins them again on request. The constructor goes through the setter, so both ways of
 * filling an entry give the same shape. Only the typed maps are stored and described for JSON; the
 * joined map is built anew on each call.
 */
#include "core/spots/SpotMaterialState.h"

#include "platform/json/JsonFields.h"

namespace korvan {

namespace {

// Creates the map with its first entry, so a type without values stays absent rather than empty;
// the defaulted equality tells those two apart.
template <typename T>
void Put(std::optional<std::map<std::string, T>>& map, const std::string& name, const T& value) {
    if (!map) map.emplace();
    (*map)[name] = value;
}

template <typename T>
void Gather(std::map<std::string, ShaderParameterValue>& values, const std::optional<std::map<std::string, T>>& map) {
    if (!map) return;
    // emplace leaves an existing name alone, so the order of the Gather calls decides: a name held
    // as both a colour and a float comes out as the colour.
    for (const auto& [name, value] : *map) values.emplace(name, value);
}

}  // namespace

ISpotMaterialState::MaterialState::MaterialState(const MaterialCommandParams& params)
    : MeshName(params.MeshName),
      MaterialId(params.MaterialId),
      Color(params.Color),
      MaterialSpotBaseUuid(params.MaterialSpotBaseUuid) {
    SetShaderParameterValues(params.ShaderParameterValues);
}

std::map<std::string, ShaderParameterValue> ISpotMaterialState::MaterialState::ShaderParameterValues() const {
    std::map<std::string, ShaderParameterValue> values;
    Gather(values, ShaderParameterColorValues);
    Gather(values, ShaderParameterFloatValues);
    Gather(values, ShaderParameterIntValues);
    Gather(values, ShaderParameterVectorValues);
    return values;
}

void ISpotMaterialState::MaterialState::SetShaderParameterValues(
    const std::optional<std::map<std::string, ShaderParameterValue>>& values) {
    ShaderParameterColorValues.reset();
    ShaderParameterFloatValues.reset();
    ShaderParameterIntValues.reset();
    ShaderParameterVectorValues.reset();
    if (!values) return;
    // A variant holds one type at a time, so at most one test succeeds. A monostate value matches
    // none and its name is dropped: a = 1.5f with b = monostate leaves just the float map, holding
    // a.
    for (const auto& [name, value] : *values) {
        if (const auto* colour = std::get_if<korvan::Color>(&value)) Put(ShaderParameterColorValues, name, *colour);
        if (const auto* number = std::get_if<float>(&value)) Put(ShaderParameterFloatValues, name, *number);
        if (const auto* whole = std::get_if<int>(&value)) Put(ShaderParameterIntValues, name, *whole);
        if (const auto* vector = std::get_if<Vector4>(&value)) Put(ShaderParameterVectorValues, name, *vector);
    }
}

void ISpotMaterialState::MaterialState::Describe(JsonFields<MaterialState>& fields) {
    fields("meshname", &MaterialState::MeshName);
    fields("id", &MaterialState::MaterialId);
    fields("color", &MaterialState::Color);
    fields("baseId", &MaterialState::MaterialSpotBaseUuid);
    fields("spc", &MaterialState::ShaderParameterColorValues);
    fields("spf", &MaterialState::ShaderParameterFloatValues);
    fields("spi", &MaterialState::ShaderParameterIntValues);
    fields("spv", &MaterialState::ShaderParameterVectorValues);
}

void ISpotMaterialState::MaterialStates::Describe(JsonFields<MaterialStates>& fields) {
    fields("id", &MaterialStates::Uuid);
    fields("states", &MaterialStates::States);
}

}  // namespace korvan

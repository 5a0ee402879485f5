#pragma once
// Material changes that scripts make to a spot's content, recorded per spot so that they travel
// inside the spot's state and are applied again on other devices and on rebuilt content. A spot
// state class of a spot type with materials derives from ISpotMaterialState as well and lists
//     fields("mats", &ISpotMaterialState::materialStates);
// in its Describe.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

// A shader parameter's value; monostate: none.
using ShaderParameterValue = std::variant<std::monostate, Color, float, int, Vector4>;

// What a script asks of one material slot (the argument of IMaterialsSpotModel::MaterialUpdate).
struct MaterialCommandParams {
    std::map<std::string, ShaderParameterValue> ShaderParameterValues;
    std::optional<korvan::Color> Color;
    // The spot whose material is taken as the base.
    std::optional<std::string> MaterialSpotBaseUuid;
    // The name of the scene object whose renderer is meant; none: every renderer of the spot.
    std::optional<std::string> MeshName;
    // Index of the material slot.
    int MaterialId = 0;
};

class ISpotMaterialState {
public:
    // One recorded change of one material slot.
    struct MaterialState {
        MaterialState() = default;
        explicit MaterialState(const MaterialCommandParams& params);

        std::optional<std::string> MeshName;
        int MaterialId = 0;
        std::optional<korvan::Color> Color;
        std::optional<std::string> MaterialSpotBaseUuid;
        std::optional<std::map<std::string, korvan::Color>> ShaderParameterColorValues;
        std::optional<std::map<std::string, float>> ShaderParameterFloatValues;
        std::optional<std::map<std::string, int>> ShaderParameterIntValues;
        std::optional<std::map<std::string, Vector4>> ShaderParameterVectorValues;

        // The four parameter maps as one: colours, floats, integers, vectors (a name present in
        // two maps keeps its first entry). Setting splits by value type and leaves a map absent
        // when it gets no entry; none makes all four absent.
        std::map<std::string, ShaderParameterValue> ShaderParameterValues() const;
        void SetShaderParameterValues(const std::optional<std::map<std::string, ShaderParameterValue>>& values);

        friend bool operator==(const MaterialState&, const MaterialState&) = default;
        static void Describe(JsonFields<MaterialState>& fields);
    };

    // The changes of one spot.
    struct MaterialStates {
        MaterialStates() = default;
        explicit MaterialStates(std::string uuid) : Uuid(std::move(uuid)) {}

        // The spot's uuid, 36-character hyphenated form.
        std::string Uuid;
        // Oldest first; absent when none were made.
        std::optional<std::vector<MaterialState>> States;

        static void Describe(JsonFields<MaterialStates>& fields);
    };

    virtual ~ISpotMaterialState() = default;

    // Set by the spot's material-state controller when the state is captured: its own record,
    // shared, not a copy.
    std::shared_ptr<MaterialStates> materialStates;
};

}  // namespace korvan

#include "platform/engine/Animator.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"

namespace korvan::engine {

namespace {

const char* TypeText(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "unknown";
}

const AnimatorParameter* Find(const std::vector<AnimatorParameter>& parameters, const std::string& name) {
    for (const auto& parameter : parameters) {
        if (parameter.name == name) return &parameter;
    }
    return nullptr;
}

}  // namespace

int Animator::StringToHash(const std::string& name) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : name) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return static_cast<int>(~crc);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    layers_.clear();
    hashes_.clear();
    values_.clear();
    if (!controller_) return;
    for (const auto& layer : controller_->layers) {
        const int count = static_cast<int>(layer.states.size());
        layers_.push_back({layer.defaultState >= 0 && layer.defaultState < count ? layer.defaultState : 0, 0.0f});
        auto& hashes = hashes_.emplace_back();
        hashes.reserve(layer.states.size());
        for (const auto& state : layer.states)
            hashes.push_back({StringToHash(layer.name + "." + state.name), StringToHash(state.name)});
    }
    for (const auto& parameter : controller_->parameters) {
        auto value = parameter.defaultValue;
        switch (parameter.type) {
            case AnimatorParameterType::Float:
                if (!std::holds_alternative<float>(value)) value = 0.0f;
                break;
            case AnimatorParameterType::Int:
                if (!std::holds_alternative<int>(value)) value = 0;
                break;
            case AnimatorParameterType::Bool:
            case AnimatorParameterType::Trigger:
                if (!std::holds_alternative<bool>(value)) value = false;
                break;
        }
        values_[parameter.name] = value;
    }
}

const std::string& Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= LayerCount()) throw std::out_of_range("Animator: no layer " + std::to_string(layer));
    return controller_->layers[layer].name;
}

const AnimatorStateDefinition& Animator::StateOf(int layer) const {
    return controller_->layers[layer].states.at(layers_[layer].state);
}

float Animator::LengthOf(const AnimatorStateDefinition& state) const {
    return state.clip ? state.clip->Length() : 1.0f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    GetLayerName(layer);  // checks the layer
    AnimatorStateInfo info;
    if (controller_->layers[layer].states.empty()) return info;
    const auto& state = StateOf(layer);
    const auto& hashes = hashes_[layer][layers_[layer].state];
    info.fullPathHash = hashes.fullPath;
    info.shortNameHash = hashes.shortName;
    info.length = LengthOf(state);
    info.normalizedTime = layers_[layer].time / info.length;
    info.speed = state.speed;
    info.loop = state.loop;
    return info;
}

bool Animator::HasState(int layer, int stateHash) const {
    if (layer < 0 || layer >= LayerCount()) return false;
    for (const auto& hashes : hashes_[layer]) {
        if (hashes.fullPath == stateHash || hashes.shortName == stateHash) return true;
    }
    return false;
}

bool Animator::Play(int stateHash, int layer, float normalizedTime) {
    for (int index = 0; index < LayerCount(); ++index) {
        if (layer >= 0 && index != layer) continue;
        const auto& definition = controller_->layers[index];
        for (int state = 0; state < static_cast<int>(definition.states.size()); ++state) {
            const auto& candidate = definition.states[state];
            const auto& hashes = hashes_[index][state];
            if (hashes.fullPath != stateHash && hashes.shortName != stateHash) continue;
            auto& runtime = layers_[index];
            const bool same = runtime.state == state;
            runtime.state = state;
            if (normalizedTime >= 0)
                runtime.time = normalizedTime * LengthOf(candidate);
            else if (!same)
                runtime.time = 0;
            return true;
        }
    }
    return false;
}

bool Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    return Play(StringToHash(stateName), layer, normalizedTime);
}

const std::vector<AnimatorParameter>& Animator::Parameters() const {
    static const std::vector<AnimatorParameter> none;
    return controller_ ? controller_->parameters : none;
}

const std::variant<float, int, bool>& Animator::Value(const std::string& name, AnimatorParameterType type) const {
    const AnimatorParameter* parameter = Find(Parameters(), name);
    if (!parameter) throw std::invalid_argument("Animator: no parameter '" + name + "'");
    const bool matches = parameter->type == type;
    if (!matches)
        throw std::invalid_argument("Animator: parameter '" + name + "' is a " + TypeText(parameter->type) +
                                    ", not a " + TypeText(type));
    return values_.at(name);
}

std::variant<float, int, bool>& Animator::Value(const std::string& name, AnimatorParameterType type) {
    return const_cast<std::variant<float, int, bool>&>(static_cast<const Animator&>(*this).Value(name, type));
}

float Animator::GetFloat(const std::string& name) const {
    return std::get<float>(Value(name, AnimatorParameterType::Float));
}
void Animator::SetFloat(const std::string& name, float value) { Value(name, AnimatorParameterType::Float) = value; }
int Animator::GetInteger(const std::string& name) const { return std::get<int>(Value(name, AnimatorParameterType::Int)); }
void Animator::SetInteger(const std::string& name, int value) { Value(name, AnimatorParameterType::Int) = value; }
bool Animator::GetBool(const std::string& name) const { return std::get<bool>(Value(name, AnimatorParameterType::Bool)); }
void Animator::SetBool(const std::string& name, bool value) { Value(name, AnimatorParameterType::Bool) = value; }
void Animator::SetTrigger(const std::string& name) { Value(name, AnimatorParameterType::Trigger) = true; }
void Animator::ResetTrigger(const std::string& name) { Value(name, AnimatorParameterType::Trigger) = false; }
bool Animator::IsTriggerSet(const std::string& name) const {
    return std::get<bool>(Value(name, AnimatorParameterType::Trigger));
}

void Animator::Step(float seconds) {
    if (!controller_) return;
    for (int index = 0; index < LayerCount(); ++index) {
        const auto& definition = controller_->layers[index];
        if (definition.states.empty()) continue;
        auto& runtime = layers_[index];
        const auto& state = StateOf(index);
        runtime.time += seconds * speed_ * state.speed;
        if (!state.clip || definition.weight <= 0) continue;
        const float length = LengthOf(state);
        const float at = state.loop ? AnimationClip::WrappedTime(runtime.time, length, WrapMode::Loop)
                                    : AnimationClip::WrappedTime(runtime.time, length, WrapMode::ClampForever);
        state.clip->Sample(GetGameObject(), at, definition.weight);
    }
}

void Animator::Update() { Step(static_cast<float>(Runtime::Current().DeltaTime())); }

}  // namespace korvan::engine

/*
 * Gives each object an id and a shared handle, and routes destruction requests to its virtual
 * methods.
 */
#include "platform/engine/Object.h"

#include <atomic>

namespace korvan::engine {
namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object()
    : handle_(std::make_shared<detail::ObjectHandle>(detail::ObjectHandle{this})), instanceId_(nextInstanceId++) {}

// Refs may outlive the object; sharing this handle, they then read null.
Object::~Object() { handle_->object = nullptr; }

void Object::Destroy(const Ref<Object>& object) {
    if (Object* target = object.Get()) target->QueueDestroy();
}

void Object::DestroyImmediate(const Ref<Object>& object) {
    if (Object* target = object.Get()) target->DestroyNow();
}

}  // namespace korvan::engine

/*
 * Keeps the process-wide bridge in a function-local static; Bind replaces the held reference, and
 * Get lends a non-owning pointer.
 */
#include "app/ui/AndroidBridge.h"

namespace korvan::app {
namespace {
std::shared_ptr<IAndroidBridge>& Bound() {
    static std::shared_ptr<IAndroidBridge> bridge;
    return bridge;
}
}  // namespace

IAndroidBridge* AndroidBridge::Get() { return Bound().get(); }
void AndroidBridge::Bind(std::shared_ptr<IAndroidBridge> bridge) { Bound() = std::move(bridge); }

}  // namespace korvan::app

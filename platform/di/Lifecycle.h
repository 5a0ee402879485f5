#pragma once
// The lifecycle roles a container calls on the objects it owns. Disposal uses korvan::IDisposable.
//
// A container owns what it creates under the single and cached lifetimes (and instances handed to
// it with FromOwnedInstance); transient products belong to whoever asked for them. See DiContainer.h
// for the order in which the roles are called.

#include "platform/rx/Disposable.h"

namespace korvan::di {

// Initialize() is called once, after the container is built.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

// LateDispose() is called after every IDisposable of the container has been disposed.
class ILateDisposable {
public:
    virtual ~ILateDisposable() = default;
    virtual void LateDispose() = 0;
};

// Tick() runs in the update phase of every frame from the frame after initialisation.
class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

// LateTick() runs in the late-update phase of every frame from the frame after initialisation.
class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

}  // namespace korvan::di

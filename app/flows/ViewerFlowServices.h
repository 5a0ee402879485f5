#pragma once
// What the viewer, editor and heatmaps start flows need from services built further up the tree
// (the offline downloads, the AR session and its readiness checks, the viewer's model) and the
// loading page's model they share with the browsing pages. Main thread only.

#include <functional>
#include <memory>

#include "backend/records/SpaceCardResponse.h"
#include "core/data/SpaceResponse.h"
#include "platform/rx/CancellationToken.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan::app {

// The space being opened, as the loading page shows it: the start flows write both values.
class SpaceLoadingPageModel {
public:
    rx::ReactiveProperty<std::shared_ptr<SpaceCardResponse>> SpaceCard{nullptr};
    rx::ReactiveProperty<bool> ViewerBaseLoading{false};
};

// Whether a downloaded copy of a space opens in the viewer.
class IDownloadedSpaceProvider {
public:
    virtual ~IDownloadedSpaceProvider() = default;
    // One value (none when no downloaded copy is to be used), or an error: the user cancelled, the
    // copy now needs a pincode, restricted content. With `disableUserInput` nobody is asked.
    virtual rx::Observable<std::shared_ptr<SpaceResponse>> GetSpaceForViewer(const Guid& spaceUuid,
                                                                             bool disableUserInput) = 0;
};

// The engine's AR session state as the start flows tell it apart.
enum class ArStateKinds {
    NotKnown,     // none, or the availability check still runs
    Unsupported,  // the device has no AR
    Known,        // any later state: AR software to install, installing, ready, starting, tracking
};

// AR readiness right before an AR scene opens.
class IArReadiness {
public:
    virtual ~IArReadiness() = default;
    // The session is usable and the camera permission is granted.
    virtual bool IsArReady() = 0;
    // Ends in exactly one of the two actions unless `cancel` is cancelled first.
    virtual void MakeArReady(std::function<void()> onReady, std::function<void()> onCancel, CancellationToken cancel) = 0;
    virtual ArStateKinds ArState() = 0;
    // Calls `known` once, as soon as the state is Unsupported or Known (at once when it is already),
    // starting the device's check when none runs; with NotKnown when that check failed. Disposing
    // the handle drops the wait.
    [[nodiscard]] virtual DisposablePtr WhenArStateKnown(std::function<void(ArStateKinds)> known) = 0;
};

// The viewer's kinds, stored as these integers under "viewer.type".
enum class ViewerTypes : int32_t { AR = 0, ThreeD = 1 };

// The part of the viewer's model the app shell follows: the kind shown now (the start kind, then
// each switch between AR and 3D).
class IViewerTypeModel {
public:
    virtual ~IViewerTypeModel() = default;
    virtual rx::ReadOnlyReactiveProperty<ViewerTypes> ViewerType() const = 0;
};

}  // namespace korvan::app

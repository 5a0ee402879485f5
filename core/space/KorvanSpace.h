#pragma once
// The public handle of one loaded space: a component on its own "KorvanSpace" object, made only by
// KorvanSDK::LoadSpace. The host places the space by moving this object, listens to its load
// events, starts loading, switches the view, resets, pauses, resumes and mutes the space, and
// destroys the object to unload it. Everything is delegated to the space's model.

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/space/SpaceModel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {

// Main thread only; events are raised synchronously from the model's changes. Destroying the
// object disposes the model, which unloads the space.
class KorvanSpace final : public engine::Component {
public:
    enum class ViewStates { Preview = 0, Final = 10 };

    struct LoadProgressEventArgs {
        float Progress;  // 0 to 1
    };
    struct LoadFailedEventArgs {
        explicit LoadFailedEventArgs(std::vector<std::exception_ptr> exceptions = {})
            : Exceptions(std::move(exceptions)) {}
        std::vector<std::exception_ptr> Exceptions;
    };

    KorvanSpace();
    ~KorvanSpace() override;

    // Raised when LoadState turns Loading, Loaded or Failed (a write of the same state raises
    // nothing), and with every new progress value.
    engine::IEvent<>& OnLoadStart() { return onLoadStart_; }
    engine::IEvent<>& OnLoadComplete() { return onLoadComplete_; }
    engine::IEvent<const LoadProgressEventArgs&>& OnLoadProgress() { return onLoadProgress_; }
    engine::IEvent<const LoadFailedEventArgs&>& OnLoadFailed() { return onLoadFailed_; }

    // The data's title and uuid; empty without data.
    std::string Title() const;
    Guid Uuid() const;
    bool IsLoading() const;
    bool IsLoaded() const;
    ViewStates ViewState() const;
    bool IsPreview() const { return ViewState() == ViewStates::Preview; }

    // Binds the object to its model; called once by the SDK before the object is activated.
    void Initialize(std::shared_ptr<SpaceModel> spaceModel);
    const std::shared_ptr<SpaceModel>& GetSpaceModel() const { return spaceModel_; }

    // Executes the model's Load when it can; answers whether it did.
    bool Load();
    void SetViewState(ViewStates viewState);
    // No effect unless the space is loaded.
    void Reset();
    void Pause();
    void Resume();
    void SetAudioMuted(bool muted);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PushPose();

    engine::Event<> onLoadStart_, onLoadComplete_;
    engine::Event<const LoadProgressEventArgs&> onLoadProgress_;
    engine::Event<const LoadFailedEventArgs&> onLoadFailed_;
    std::shared_ptr<SpaceModel> spaceModel_;
    CompositeDisposable subscriptions_;
    DisposablePtr posePush_;
};

}  // namespace korvan

/*
 * Passes the host's calls, the object's enabled state and its pose on to a space model, and turns
 * the model's load state and progress into events. Initialize binds the two and must come before
 * Start, which throws without a live model. While no model is bound, before Initialize or after
 * OnDestroy, queries give empty or default answers and commands do nothing. The pose travels once
 * per frame, and only when the transform has changed.
 */
#include "core/space/KorvanSpace.h"

#include <stdexcept>

#include "core/extensions/Vector3Extensions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/rx/FrameScheduler.h"

namespace korvan {

KorvanSpace::KorvanSpace() = default;
KorvanSpace::~KorvanSpace() {
    // The frame callback captures a raw `this`, so it must end before the object does, even when
    // OnDestroy never ran.
    if (posePush_) posePush_->Dispose();
}

std::string KorvanSpace::Title() const {
    const auto data = spaceModel_ ? spaceModel_->Data().Value() : nullptr;
    return data ? data->Title : std::string();
}

Guid KorvanSpace::Uuid() const {
    const auto data = spaceModel_ ? spaceModel_->Data().Value() : nullptr;
    return data ? data->Uuid : Guid();
}

bool KorvanSpace::IsLoading() const { return spaceModel_ && spaceModel_->IsLoading().Value(); }
bool KorvanSpace::IsLoaded() const { return spaceModel_ && spaceModel_->IsLoaded().Value(); }

KorvanSpace::ViewStates KorvanSpace::ViewState() const {
    // Without a model the answer is Preview, the same as for a model in preview.
    return !spaceModel_ || spaceModel_->IsPreview().Value() ? ViewStates::Preview : ViewStates::Final;
}

void KorvanSpace::Initialize(std::shared_ptr<SpaceModel> spaceModel) {
    if (spaceModel_) throw std::logic_error("KorvanSpace is already initialised");
    spaceModel_ = std::move(spaceModel);
    // Checked after the move: a null argument leaves spaceModel_ null, so a later call with a real
    // model still passes the first check.
    if (!spaceModel_) throw std::invalid_argument("KorvanSpace.Initialize: the space model is null");
    const auto model = spaceModel_;
    subscriptions_.Add(model->LoadState().Subscribe([this, model](LoadStates state) {
        switch (state) {
            case LoadStates::Loading: onLoadStart_.Invoke(); break;
            case LoadStates::Loaded: onLoadComplete_.Invoke(); break;
            case LoadStates::Failed: {
                // A failure without an error list still raises the event, with an empty vector.
                const auto errors = model->LoadErrors().Value();
                onLoadFailed_.Invoke(LoadFailedEventArgs(errors ? *errors : std::vector<std::exception_ptr>{}));
                break;
            }
            case LoadStates::None: break;
        }
    }));
    subscriptions_.Add(model->LoadProgress().Subscribe(
        [this](float progress) { onLoadProgress_.Invoke(LoadProgressEventArgs{progress}); }));
    // After all per-frame work, so a move made in this frame reaches the content in this frame.
    posePush_ = rx::MainThread().OnFrame(rx::FramePhase::LateUpdate, [this] { PushPose(); });
}

void KorvanSpace::PushPose() {
    auto& transform = GetTransform();
    if (!spaceModel_ || spaceModel_->IsDisposed().Value() || !transform.HasChanged()) return;
    // Cleared before the writes below, so a move made in response to them sets the flag again and
    // is pushed in the next frame.
    transform.SetHasChanged(false);
    spaceModel_->Position().SetValue(transform.Position());
    spaceModel_->Scale().SetValue(Vector3Extensions::Average(transform.LossyScale()));
    spaceModel_->Rotation().SetValue(transform.Rotation());
}

bool KorvanSpace::Load() { return spaceModel_ && spaceModel_->Load().Execute(); }

void KorvanSpace::SetViewState(ViewStates viewState) {
    if (spaceModel_) spaceModel_->IsPreview().SetValue(viewState == ViewStates::Preview);
}

void KorvanSpace::Reset() {
    if (spaceModel_) spaceModel_->Reset().Execute();
}
void KorvanSpace::Pause() {
    if (spaceModel_) spaceModel_->Pause().Execute();
}
void KorvanSpace::Resume() {
    if (spaceModel_) spaceModel_->Resume().Execute();
}
void KorvanSpace::SetAudioMuted(bool muted) {
    if (spaceModel_) spaceModel_->IsAudioMuted().SetValue(muted);
}

void KorvanSpace::OnEnable() {
    if (spaceModel_ && !spaceModel_->IsDisposed().Value()) spaceModel_->IsActive().SetValue(true);
}

void KorvanSpace::OnDisable() {
    if (spaceModel_ && !spaceModel_->IsDisposed().Value()) spaceModel_->IsActive().SetValue(false);
}

void KorvanSpace::Start() {
    if (!spaceModel_ || spaceModel_->IsDisposed().Value())
        throw std::logic_error("KorvanSpace is not instantiated properly, please use KorvanSDK.LoadSpace instead!");
}

void KorvanSpace::OnDestroy() {
    if (posePush_) posePush_->Dispose();
    // Ended before the model is disposed, so state or progress changes during its disposal raise
    // no events to the host.
    subscriptions_.Dispose();
    if (spaceModel_ && !spaceModel_->IsDisposed().Value()) spaceModel_->Dispose();
    spaceModel_.reset();
    onLoadStart_.Clear();
    onLoadComplete_.Clear();
    onLoadProgress_.Clear();
    onLoadFailed_.Clear();
}

}  // namespace korvan

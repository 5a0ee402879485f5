/*
 * Gives a video spot its observable state, its commands and its playback values. Plain state such
 * as the texture and the pause flags lives in reactive properties here, while position, length,
 * looping and seeking are not stored: reads and writes go to callbacks that are replaced once
 * through the two Delegate methods. Until then those callbacks are inert. Click is built last, in
 * the VideoBasedSpotModel constructor, because whether it may run depends on four flags that the
 * base classes must already hold.
 */
#pragma once
// The model of the spots that show a video (video spot, holo presenter, video portal), and the
// interfaces through which their controller and scripts see it.

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "core/reactive/DelegatedProperty.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotModel.h"
#include "platform/render/Texture.h"
#include "platform/rx/Combining.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan {

// Play position and length of time-based content, read and written through the player.
class ITimeBasedSpotModel {
public:
    virtual ~ITimeBasedSpotModel() = default;
    virtual const DelegatedProperty<double>& Time() const = 0;          // seconds
    virtual const DelegatedProperty<double>& TimeProgress() const = 0;  // 0..1 of the length
    virtual const DelegatedReadProperty<double>& Length() const = 0;    // seconds
};

// The scale gestures of the editor, answered by the spot type's scale controller.
class IScalableSpotModel {
public:
    virtual ~IScalableSpotModel() = default;
    // The subscriber answers by calling the function it is given. The std::any leaves the type of
    // the state to the scale controller, which must find that same type again in the StartState of
    // UpdateScale.
    virtual const rx::ReactiveCommand<std::function<void(std::any)>>& GetScaleState() const = 0;
    // Scale is a factor on StartState, not on the current size, so repeated updates within one
    // gesture do not compound.
    virtual const rx::ReactiveCommand<SpotUpdateScaleArgs>& UpdateScale() const = 0;
    virtual const rx::ReactiveCommand<std::function<void(std::string)>>& GetScaleString() const = 0;
};

// Lets the controller reach clicks, resets, pausing and position through one pointer. Of the
// members declared directly here, VideoBasedMembers implements all but GetUrl, GetVolume and
// GetLoop, so a model stays abstract until its kind defines those three.
class IVideoBasedSpotModel : public IClickableSpotModel,
                             public IResettableSpotModel,
                             public IPausableSpotModel,
                             public ISetTimeBasedSpotModel,
                             public IMediaBasedSpotModel,
                             public ITimeBasedSpotModel {
public:
    // The texture the player shows the video on; set at every preparation.
    virtual const rx::ReactiveProperty<std::shared_ptr<render::Texture>>& Texture() const = 0;
    // The space has paused this spot.
    virtual const rx::ReactiveProperty<bool>& IsPaused() const = 0;
    virtual const DelegatedProperty<bool>& IsLooping() const = 0;
    // A jump is in progress.
    virtual const DelegatedReadProperty<bool>& IsSeeking() const = 0;
    // Held paused, locally or by the space.
    virtual const rx::ReactiveProperty<bool>& IsVideoPaused() const = 0;
    // These are separate commands from Pause, Resume and Reset of the spot, so a subscriber can
    // tell a request about the video from one about the spot.
    virtual const rx::ReactiveCommand<>& PauseVideo() const = 0;
    virtual const rx::ReactiveCommand<>& ResumeVideo() const = 0;
    virtual const rx::ReactiveCommand<>& ResetVideo() const = 0;
    virtual std::string GetUrl() const = 0;
    virtual float GetVolume() const = 0;
    // A value supplied by the kind. IsLooping is the live counterpart and goes through the
    // installed callbacks.
    virtual bool GetLoop() const = 0;

    // The controller installs the delegated properties at construction.
    virtual void DelegateTime(DelegatedProperty<double> time, DelegatedProperty<double> progress,
                              DelegatedReadProperty<double> length) = 0;
    virtual void DelegateLoopingAndSeeking(DelegatedProperty<bool> looping, DelegatedReadProperty<bool> seeking) = 0;
};

namespace detail {

// The members every video-based model has, whatever its spot model base.
template <typename Base>
class VideoBasedMembers : public Base, public IVideoBasedSpotModel, public IScalableSpotModel {
public:
    using Base::Base;

    const rx::ReactiveProperty<std::shared_ptr<render::Texture>>& Texture() const override { return texture_; }
    const rx::ReactiveProperty<bool>& IsPaused() const override { return isPaused_; }
    // Executable while the spot is active, loaded, not in preview and HasClickAction.
    const rx::ReactiveCommand<>& Click() const override { return *click_; }
    const rx::ReactiveProperty<bool>& HasClickAction() const override { return hasClickAction_; }
    const rx::ReactiveCommand<>& Reset() const override { return reset_; }
    const rx::ReactiveCommand<>& Pause() const override { return pause_; }
    const rx::ReactiveCommand<>& Resume() const override { return resume_; }
    const rx::ReactiveProperty<bool>& IsVideoPaused() const override { return isVideoPaused_; }
    const rx::ReactiveCommand<>& ResetVideo() const override { return resetVideo_; }
    const rx::ReactiveCommand<>& PauseVideo() const override { return pauseVideo_; }
    const rx::ReactiveCommand<>& ResumeVideo() const override { return resumeVideo_; }
    const rx::ReactiveCommand<float>& SetTime() const override { return setTime_; }
    const rx::ReactiveProperty<bool>& HasAudio() const override { return hasAudio_; }
    const rx::ReactiveCommand<std::function<void(std::any)>>& GetScaleState() const override { return getScaleState_; }
    const rx::ReactiveCommand<SpotUpdateScaleArgs>& UpdateScale() const override { return updateScale_; }
    const rx::ReactiveCommand<std::function<void(std::string)>>& GetScaleString() const override {
        return getScaleString_;
    }

    const DelegatedProperty<double>& Time() const override { return time_; }
    const DelegatedProperty<double>& TimeProgress() const override { return timeProgress_; }
    const DelegatedReadProperty<double>& Length() const override { return length_; }
    const DelegatedProperty<bool>& IsLooping() const override { return isLooping_; }
    const DelegatedReadProperty<bool>& IsSeeking() const override { return isSeeking_; }

    // Replaces all three together so that time, progress and length keep describing the same
    // player. Whatever the callbacks refer to must stay alive as long as the model can still be
    // read through them.
    void DelegateTime(DelegatedProperty<double> time, DelegatedProperty<double> progress,
                      DelegatedReadProperty<double> length) override {
        time_ = std::move(time);
        timeProgress_ = std::move(progress);
        length_ = std::move(length);
    }
    void DelegateLoopingAndSeeking(DelegatedProperty<bool> looping, DelegatedReadProperty<bool> seeking) override {
        isLooping_ = std::move(looping);
        isSeeking_ = std::move(seeking);
    }

protected:
    // Makes Click, executable while `canClick` last said true.
    void MakeClick(const rx::Observable<bool>& canClick) { click_.emplace(canClick, false); }
    // Writable access for derived classes to what HasClickAction() exposes as const. Setting it to
    // false also makes Click non-executable, since it is one of the flags Click combines.
    rx::ReactiveProperty<bool>& HasClickActionValue() { return hasClickAction_; }
    rx::ReactiveProperty<bool>& HasAudioValue() { return hasAudio_; }
    // Replaces the property object itself, not just its value. Call it before anything subscribes
    // through Texture(), because earlier subscriptions were made on the object being overwritten.
    void SetTextureProperty(rx::ReactiveProperty<std::shared_ptr<render::Texture>> texture) {
        texture_ = std::move(texture);
    }

private:
    // Null means there is no picture yet; the controller's HasTexture() and the view both test for
    // it.
    rx::ReactiveProperty<std::shared_ptr<render::Texture>> texture_{nullptr};
    rx::ReactiveProperty<bool> isPaused_{false};
    // True by default, so clicking depends on the other three flags unless a derived class clears
    // this one.
    rx::ReactiveProperty<bool> hasClickAction_{true};
    // Empty until MakeClick runs, and Click() dereferences it without a check. A class built
    // directly on VideoBasedMembers must therefore call MakeClick in its constructor.
    std::optional<rx::ReactiveCommand<>> click_;
    rx::ReactiveCommand<> reset_, pause_, resume_, resetVideo_, pauseVideo_, resumeVideo_;
    rx::ReactiveProperty<bool> isVideoPaused_{false};
    rx::ReactiveCommand<float> setTime_;
    rx::ReactiveProperty<bool> hasAudio_{true};
    // The answer comes only from a subscriber: without one, executing this command leaves the
    // callback uncalled.
    rx::ReactiveCommand<std::function<void(std::any)>> getScaleState_;
    rx::ReactiveCommand<SpotUpdateScaleArgs> updateScale_;
    rx::ReactiveCommand<std::function<void(std::string)>> getScaleString_;
    // Before DelegateTime, reads give 0 and writes are dropped, not kept for later. A position set
    // too early is lost.
    DelegatedProperty<double> time_{[] { return 0.0; }, [](double) {}};
    DelegatedProperty<double> timeProgress_{[] { return 0.0; }, [](double) {}};
    // Reads 0 until delegated, so code that divides by the length has to guard against zero.
    DelegatedReadProperty<double> length_{[] { return 0.0; }};
    DelegatedProperty<bool> isLooping_{[] { return false; }, [](bool) {}};
    DelegatedReadProperty<bool> isSeeking_{[] { return false; }};
};

}  // namespace detail

// TModel: the concrete model; TResponse: its record. Kinds give GetUrl, GetVolume and GetLoop.
template <typename TModel, typename TResponse>
class VideoBasedSpotModel : public detail::VideoBasedMembers<SpotModelOf<TModel, TResponse>> {
    using Members = detail::VideoBasedMembers<SpotModelOf<TModel, TResponse>>;

public:
    using Inject = typename SpotModelOf<TModel, TResponse>::Inject;

protected:
    VideoBasedSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject, std::shared_ptr<TResponse> response)
        : Members(std::move(sceneObject), std::move(response)) {
        // During construction the virtual HasClickAction() resolves to the version in the bases,
        // so an override in a more derived class is not the one observed here.
        this->MakeClick(rx::CombineLatest(this->IsActive(), this->IsLoaded(), this->IsPreview(), this->HasClickAction(),
                                          [](bool active, bool loaded, bool preview, bool hasClick) {
                                              // An active, loaded spot with a click action gives
                                              // true; the same spot in preview gives false, and
                                              // leaving preview makes Click executable again
                                              // without further calls.
                                              return active && loaded && !preview && hasClick;
                                          }));
    }
};

}  // namespace korvan

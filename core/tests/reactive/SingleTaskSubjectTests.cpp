/*
 * Checks a subject that carries the result of one task, such as a download, to its subscribers. It
 * takes one value and one ending, replays them to late subscribers, and ignores further signals. A
 * value that arrives with no subscriber goes to a callback, so its resources can be released. When
 * the last subscriber leaves before the end, or the subject is disposed while open, a cancel
 * callback runs if one was given. The final case joins two such subjects with WhenAll on a manual
 * clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/reactive/SingleTaskSubject.h"
#include "platform/rx/Combining.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/rx/Operators.h"
#include "platform/rx/TimeOperators.h"
#include "platform/rx/tests/Recorder.h"

using namespace korvan;
using korvan::rx::Unit;
using korvan::rx::testing::Recorder;

namespace {

// A subject for a download of a "texture" (a text here), with its callbacks recorded.
struct Download {
    // With cancellable false the subject gets an empty cancel function, which changes what
    // disposing an open subject does.
    explicit Download(bool cancellable = true)
        : subject([this](const std::string& unwanted) { released.push_back(unwanted); },
                  cancellable ? std::function<void()>([this] { ++cancellations; }) : std::function<void()>()) {}

    std::vector<std::string> released;  // handed to the no-subscriber callback
    int cancellations = 0;
    // The callbacks capture this and write to the two members above. Declared last, the subject is
    // destroyed first, while those members still exist; a Download must not be moved or copied
    // once built.
    SingleTaskSubject<std::string> subject;
};

}  // namespace

TEST(SingleTaskSubject, AValueNobodyWantsGoesToTheNoSubscriberCallback) {
    Download unwanted;
    unwanted.subject.OnNext("texture");
    EXPECT_EQ(unwanted.released, (std::vector<std::string>{"texture"}));

    Download wanted;
    // The subscription has to come before OnNext, since it decides whether the value counts as
    // wanted.
    Recorder<std::string> subscriber;
    subscriber.SubscribeTo(wanted.subject);
    wanted.subject.OnNext("texture");
    EXPECT_TRUE(wanted.released.empty());
    EXPECT_EQ(subscriber.values, (std::vector<std::string>{"texture"}));
}

TEST(SingleTaskSubject, OnlyTheFirstValueAndTheFirstEndingPassAndLateSubscribersGetThemReplayed) {
    Download download;
    Recorder<std::string> early;
    early.SubscribeTo(download.subject);
    download.subject.OnNext("first");
    download.subject.OnNext("second");
    download.subject.OnCompleted();
    // The completion came first, so this error and the value after it are dropped and no
    // subscriber sees them.
    download.subject.OnError(std::make_exception_ptr(std::runtime_error("late")));
    download.subject.OnNext("third");

    Recorder<std::string> late;
    late.SubscribeTo(download.subject);
    // Disposing after the end is not a cancellation, and the value already had a taker, so neither
    // callback runs.
    download.subject.Dispose();
    for (const auto* subscriber : {&early, &late}) {
        EXPECT_EQ(subscriber->values, (std::vector<std::string>{"first"}));
        EXPECT_EQ(subscriber->completions, 1);
        EXPECT_TRUE(subscriber->errors.empty());
    }
    EXPECT_TRUE(download.subject.IsStopped());
    EXPECT_FALSE(download.subject.IsCancelled());
    EXPECT_EQ(download.cancellations, 0);
    EXPECT_TRUE(download.released.empty());
}

TEST(SingleTaskSubject, AnErrorEndsItForEverySubscriber) {
    Download download;
    Recorder<std::string> subscriber;
    subscriber.SubscribeTo(download.subject);
    download.subject.OnError(std::make_exception_ptr(std::runtime_error("404")));
    // After an error even a first value is dropped; late subscribers get the error alone.
    download.subject.OnNext("texture");
    download.subject.OnCompleted();
    Recorder<std::string> late;
    late.SubscribeTo(download.subject);
    for (const auto* recorder : {&subscriber, &late}) {
        EXPECT_EQ(recorder->Error(), "404");
        EXPECT_TRUE(recorder->values.empty());
        EXPECT_EQ(recorder->completions, 0);
    }
}

TEST(SingleTaskSubject, TheLastSubscriberLeavingBeforeTheEndCancelsIt) {
    Download download;
    auto first = download.subject.Subscribe([](const std::string&) {});
    auto second = download.subject.Subscribe([](const std::string&) {});
    first->Dispose();
    // One subscriber is still there, so the task goes on; the cancel callback waits for the last
    // one to leave.
    EXPECT_EQ(download.cancellations, 0);
    second->Dispose();
    EXPECT_EQ(download.cancellations, 1);
    EXPECT_TRUE(download.subject.IsCancelled());

    download.subject.OnNext("texture");  // the download finished anyway: dropped
    EXPECT_TRUE(download.released.empty());
    Recorder<std::string> late;
    late.SubscribeTo(download.subject);
    EXPECT_EQ(late.Error(), "Already cancelled");
    try {
        // The type matters as well as the text: a std::logic_error passes silently, anything else
        // is recorded as a failure.
        std::rethrow_exception(late.errors.at(0));
    } catch (const std::logic_error&) {
    } catch (...) {
        ADD_FAILURE() << "not an invalid-operation error";
    }

    // The subject was cancelled already, so disposing it must not run the callback a second time.
    download.subject.Dispose();
    EXPECT_EQ(download.cancellations, 1);
}

TEST(SingleTaskSubject, LeavingAfterTheEndDoesNotCancel) {
    Download download;
    auto subscription = download.subject.Subscribe([](const std::string&) {});
    // The value alone doesn't end the subject; the completion that follows does, and after it a
    // subscriber can leave freely.
    download.subject.OnNext("texture");
    download.subject.OnCompleted();
    subscription->Dispose();
    EXPECT_EQ(download.cancellations, 0);
    EXPECT_FALSE(download.subject.IsCancelled());
}

TEST(SingleTaskSubject, DisposingAnOpenSubjectCancelsOrReleasesTheDefault) {
    Download cancellable(true);
    cancellable.subject.Dispose();
    // An open subject with a cancel function is cancelled and releases nothing, as the task is
    // told to stop.
    EXPECT_EQ(cancellable.cancellations, 1);
    EXPECT_TRUE(cancellable.released.empty());
    EXPECT_TRUE(cancellable.subject.IsCancelled());

    Download plain(false);
    plain.subject.Dispose();
    // Without a cancel function, Dispose passes a default-constructed value to the release
    // callback instead, so that callback has to accept one.
    EXPECT_EQ(plain.released, (std::vector<std::string>{""}));
    EXPECT_FALSE(plain.subject.IsCancelled());
    EXPECT_TRUE(plain.subject.IsStopped());

    // A second Dispose does nothing, so the callback is not called again.
    plain.subject.Dispose();
    EXPECT_EQ(plain.released.size(), 1u);
}

TEST(SingleTaskSubject, AfterDisposeSubscribersHearNothingAndSignalsAreDropped) {
    Download download;
    Recorder<std::string> before;
    before.SubscribeTo(download.subject);
    download.subject.Dispose();
    Recorder<std::string> after;
    auto handle = after.SubscribeTo(download.subject);
    // Subscribing after disposal still returns a handle that can be disposed, though no signal
    // will arrive through it.
    ASSERT_NE(handle, nullptr);
    download.subject.OnNext("texture");
    download.subject.OnCompleted();
    for (const auto* recorder : {&before, &after}) {
        EXPECT_TRUE(recorder->values.empty());
        // Disposal is silent: unlike the cancelled case above, neither the earlier nor the later
        // subscriber gets a completion or an error.
        EXPECT_FALSE(recorder->Ended());
    }
    EXPECT_TRUE(download.released.empty());
}

TEST(SingleTaskSubject, AWaitForSeveralDownloadsFinishesWhenTheyDeliverOnLaterFrames) {
    rx::ManualFrameScheduler clock;
    Download texture, model;
    Recorder<Unit> all;
    // The wait subscribes to both subjects before either delivers, so the values have a taker and
    // don't go to the release callbacks.
    all.SubscribeTo(rx::WhenAll(texture.subject.AsUnitObservable(), model.subject.AsUnitObservable()));

    // Each download delivers its value and then its completion, as the web request ends.
    auto deliver = [](Download& download, double seconds, std::string value) {
        return rx::Timer(seconds).Subscribe([&download, value](int64_t) {
            download.subject.OnNext(value);
            download.subject.OnCompleted();
        });
    };
    auto textureDone = deliver(texture, 0.15, "texture");
    auto modelDone = deliver(model, 0.35, "model");

    // Three frames reach 0.3 s: the texture ended at 0.15 s, but the model needs 0.35 s, so the
    // wait is still open. The fourth frame reaches 0.4 s and closes it with one value and one
    // completion.
    for (int frame = 0; frame < 3; ++frame) clock.Step(0.1);
    EXPECT_FALSE(all.Ended());
    EXPECT_TRUE(texture.subject.IsStopped());
    clock.Step(0.1);
    EXPECT_EQ(all.values.size(), 1u);
    EXPECT_EQ(all.completions, 1);
    // The finished wait lets go of both subjects after they have ended, which must not count as
    // cancelling.
    EXPECT_EQ(texture.cancellations + model.cancellations, 0);
    EXPECT_TRUE(texture.released.empty());
    EXPECT_TRUE(model.released.empty());
}

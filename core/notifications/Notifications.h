/*
 * Carries the outcome of an action on a space as an immutable object: a fixed text, the space's id
 * and, for failures, the error. Each layer of the hierarchy adds one of these and passes the rest
 * to its base constructor. The concrete classes at the end come from two macros and differ only in
 * name and text, so a listener tells them apart by type.
 */
#pragma once
// Small records telling a listener that something happened, with an English message for logs.
// Networking derives its own notifications from the same base.

#include <exception>
#include <string>

#include "platform/engine/Guid.h"

namespace korvan {

class INotification {
public:
    // Virtual so that a notification can be deleted through a pointer to this interface.
    virtual ~INotification() = default;
    virtual const std::string& Message() const = 0;
};

class NotificationBase : public INotification {
public:
    // The reference points into the notification and is valid only as long as that lives.
    const std::string& Message() const override { return message_; }

protected:
    // Protected, like the constructors of the two space bases, so that only derived classes can
    // create one. The text is taken by value and moved, which spares a copy for temporaries.
    explicit NotificationBase(std::string message) : message_(std::move(message)) {}

private:
    std::string message_;
};

class SpaceNotificationBase : public NotificationBase {
public:
    const Guid& SpaceUuid() const { return spaceUuid_; }

protected:
    SpaceNotificationBase(const Guid& spaceUuid, std::string message)
        : NotificationBase(std::move(message)), spaceUuid_(spaceUuid) {}

private:
    // Held by value, so the notification does not depend on the caller's Guid staying alive.
    Guid spaceUuid_;
};

// A failure keeps the very error it was given; its message stays the fixed text.
class SpaceNotificationFailedBase : public SpaceNotificationBase {
public:
    // Returns whatever was passed in, a null pointer included; std::rethrow_exception needs one
    // that is not null, so test it before rethrowing.
    const std::exception_ptr& Exception() const { return exception_; }

protected:
    SpaceNotificationFailedBase(const Guid& spaceUuid, std::exception_ptr exception, std::string message)
        : SpaceNotificationBase(spaceUuid, std::move(message)), exception_(std::move(exception)) {}

private:
    std::exception_ptr exception_;
};

// The constructor is explicit, so a bare Guid does not turn into a notification by accident. Both
// macros are undefined again below and do not reach files that include this header.
#define KORVAN_SPACE_NOTIFICATION(Name, Text)                                               \
    class Name final : public SpaceNotificationBase {                                       \
    public:                                                                                 \
        explicit Name(const Guid& spaceUuid) : SpaceNotificationBase(spaceUuid, Text) {}   \
    };
// Takes the error as a required second argument, so a failure cannot be created without stating
// one.
#define KORVAN_SPACE_FAILED_NOTIFICATION(Name, Text)                                        \
    class Name final : public SpaceNotificationFailedBase {                                 \
    public:                                                                                 \
        Name(const Guid& spaceUuid, std::exception_ptr exception)                          \
            : SpaceNotificationFailedBase(spaceUuid, std::move(exception), Text) {}        \
    };

// Successes and failures alternate, one pair for each action: adding and removing a like, a
// bookmark and a history entry.
KORVAN_SPACE_NOTIFICATION(AddSpaceLikeSuccess, "Space successfully liked")
KORVAN_SPACE_FAILED_NOTIFICATION(AddSpaceLikeFailed, "Failed to Like space")
KORVAN_SPACE_NOTIFICATION(RemoveSpaceLikeSuccess, "Like successfully removed from space")
KORVAN_SPACE_FAILED_NOTIFICATION(RemoveSpaceLikeFailed, "Failed to remove like from space")
KORVAN_SPACE_NOTIFICATION(AddSpaceBookmarkSuccess, "Space successfully bookmarked")
KORVAN_SPACE_FAILED_NOTIFICATION(AddSpaceBookmarkFailed, "Failed to bookmark space")
KORVAN_SPACE_NOTIFICATION(RemoveSpaceBookmarkSuccess, "Successfully removed bookmark from space")
KORVAN_SPACE_FAILED_NOTIFICATION(RemoveSpaceBookmarkFailed, "Failed to remove bookmark from space")
KORVAN_SPACE_NOTIFICATION(AddSpaceToHistorySuccess, "Space successfully added to history")
KORVAN_SPACE_FAILED_NOTIFICATION(AddSpaceToHistoryFailed, "Failed to add space to history")
KORVAN_SPACE_NOTIFICATION(RemoveSpaceFromHistorySuccess, "Space successfully removed from history")
KORVAN_SPACE_FAILED_NOTIFICATION(RemoveSpaceFromHistoryFailed, "Failed to remove space from history")

#undef KORVAN_SPACE_NOTIFICATION
#undef KORVAN_SPACE_FAILED_NOTIFICATION

}  // namespace korvan

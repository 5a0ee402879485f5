// The relation (bookmark, like, subscribe, notifications, block), report and visit endpoints.
// Each sends no body, and delivers one unit once the server accepted the request.

#include <string>

#include "backend/service/AppBackendService.h"
#include "platform/web/UrlEscape.h"

namespace korvan {
namespace {

// Gives an enumerator's number as decimal text, so a reason numbered 3 becomes "3" in the query.
// The numbers are therefore part of the protocol: renumbering an enumerator changes what is
// reported, while renaming it does not.
template <class E>
std::string Number(E value) {
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace

// The relation calls come in pairs that share one path: POST sets the relation and DELETE clears
// it. A change to the path of one has to be made in its partner too.
rx::Observable<rx::Unit> AppBackendService::AddSpaceBookmark(const Guid& uuid) {
    return AsUnit(PostText(Url("/Space/" + uuid.ToString() + "/Bookmark")));
}

rx::Observable<rx::Unit> AppBackendService::RemoveSpaceBookmark(const Guid& uuid) {
    return AsUnit(DeleteText(Url("/Space/" + uuid.ToString() + "/Bookmark")));
}

rx::Observable<rx::Unit> AppBackendService::AddSpaceLike(const Guid& uuid) {
    return AsUnit(PostText(Url("/Space/" + uuid.ToString() + "/Like")));
}

rx::Observable<rx::Unit> AppBackendService::RemoveSpaceLike(const Guid& uuid) {
    return AsUnit(DeleteText(Url("/Space/" + uuid.ToString() + "/Like")));
}

rx::Observable<rx::Unit> AppBackendService::SubscribeToCompany(const Guid& uuid) {
    return AsUnit(PostText(Url("/Company/" + uuid.ToString() + "/Subscribe")));
}

// The path still ends in "/Subscribe"; the verb alone makes this the opposite of
// SubscribeToCompany.
rx::Observable<rx::Unit> AppBackendService::UnsubscribeFromCompany(const Guid& uuid) {
    return AsUnit(DeleteText(Url("/Company/" + uuid.ToString() + "/Subscribe")));
}

// Users are addressed under "/Profile", here as well as in the block and flag calls below.
rx::Observable<rx::Unit> AppBackendService::SubscribeToUser(const Guid& uuid) {
    return AsUnit(PostText(Url("/Profile/" + uuid.ToString() + "/Subscribe")));
}

rx::Observable<rx::Unit> AppBackendService::UnsubscribeFromUser(const Guid& uuid) {
    return AsUnit(DeleteText(Url("/Profile/" + uuid.ToString() + "/Subscribe")));
}

// The id must be a company's, since the path lies under "/Company". Subscriptions to users have no
// such call here.
rx::Observable<rx::Unit> AppBackendService::EnableSubscriptionNotifications(const Guid& uuid) {
    return AsUnit(PostText(Url("/Company/" + uuid.ToString() + "/SubscriptionNotifications")));
}

// Addresses the notifications and not the subscription, which has its own path and is ended by
// UnsubscribeFromCompany.
rx::Observable<rx::Unit> AppBackendService::DisableSubscriptionNotifications(const Guid& uuid) {
    return AsUnit(DeleteText(Url("/Company/" + uuid.ToString() + "/SubscriptionNotifications")));
}

// The block calls repeat one pattern for four kinds of target and differ only in the root:
// "/Space", "/Company", "/Profile" and "/UserStory". An id passed to the wrong method still
// compiles, because all of them take a plain Guid.
rx::Observable<rx::Unit> AppBackendService::BlockSpace(const Guid& spaceId) {
    return AsUnit(PostText(Url("/Space/" + spaceId.ToString() + "/Block")));
}

rx::Observable<rx::Unit> AppBackendService::UnblockSpace(const Guid& spaceId) {
    return AsUnit(DeleteText(Url("/Space/" + spaceId.ToString() + "/Block")));
}

rx::Observable<rx::Unit> AppBackendService::BlockCompany(const Guid& companyId) {
    return AsUnit(PostText(Url("/Company/" + companyId.ToString() + "/Block")));
}

rx::Observable<rx::Unit> AppBackendService::UnblockCompany(const Guid& companyId) {
    return AsUnit(DeleteText(Url("/Company/" + companyId.ToString() + "/Block")));
}

rx::Observable<rx::Unit> AppBackendService::BlockUser(const Guid& userId) {
    return AsUnit(PostText(Url("/Profile/" + userId.ToString() + "/Block")));
}

rx::Observable<rx::Unit> AppBackendService::UnblockUser(const Guid& userId) {
    return AsUnit(DeleteText(Url("/Profile/" + userId.ToString() + "/Block")));
}

rx::Observable<rx::Unit> AppBackendService::BlockUserStory(const Guid& userStoryId) {
    return AsUnit(PostText(Url("/UserStory/" + userStoryId.ToString() + "/Block")));
}

rx::Observable<rx::Unit> AppBackendService::UnblockUserStory(const Guid& userStoryId) {
    return AsUnit(DeleteText(Url("/UserStory/" + userStoryId.ToString() + "/Block")));
}

// The reason's query key is "category" for spaces and user stories, "categoryId" for users and
// companies: the backend names them so.
rx::Observable<rx::Unit> AppBackendService::FlagSpace(const Guid& uuid, SpaceFlagReasons reason,
                                                      const std::string& email) {
    // Of the four reports only this one carries an email. The parameter is added even when the
    // text is empty, and it is escaped because an address may contain characters such as "+" that
    // mean something else in a query.
    return AsUnit(PostText(Url("/Space/" + uuid.ToString() + "/Flag?category=" + Number(reason) +
                               "&email=" + web::EscapeQueryValue(email))));
}

// The reason is the only detail sent; with a reason numbered 2 the address ends in
// "/Flag?category=2".
rx::Observable<rx::Unit> AppBackendService::FlagUserStory(const Guid& uuid, UserStoryFlagReasons reason) {
    return AsUnit(PostText(Url("/UserStory/" + uuid.ToString() + "/Flag?category=" + Number(reason))));
}

// With a reason numbered 2 this address ends in "/Flag?categoryId=2". The typed reason parameter
// keeps the reasons of one kind of target from being passed for another.
rx::Observable<rx::Unit> AppBackendService::FlagUser(const Guid& uuid, UserFlagReasons reason) {
    return AsUnit(PostText(Url("/Profile/" + uuid.ToString() + "/Flag?categoryId=" + Number(reason))));
}

rx::Observable<rx::Unit> AppBackendService::FlagCompany(const Guid& uuid, CompanyFlagReasons reason) {
    return AsUnit(PostText(Url("/Company/" + uuid.ToString() + "/Flag?categoryId=" + Number(reason))));
}

rx::Observable<rx::Unit> AppBackendService::AddSpaceVisit(const Guid& uuid) {
    return AsUnit(PostText(Url("/Space/" + uuid.ToString() + "/Visit")));
}

// The platform goes out under the key "appType", while the home page loads send theirs as
// "PlatformType". The key cannot be copied from one call to the other.
rx::Observable<rx::Unit> AppBackendService::AddSpacePageVisit(const Guid& uuid, const std::string& platformType) {
    return AsUnit(PostText(
        Url("/Space/" + uuid.ToString() + "/DetailPageVisit?appType=" + web::EscapeQueryValue(platformType))));
}

// "visit" in lower case, unlike the space visit: the backend's path.
rx::Observable<rx::Unit> AppBackendService::AddHomePageBannerVisit(const Guid& uuid, const std::string& platformType) {
    return AsUnit(
        PostText(Url("/Banner/" + uuid.ToString() + "/visit?appType=" + web::EscapeQueryValue(platformType))));
}

rx::Observable<rx::Unit> AppBackendService::ReportQuestionSpotAnswer(const Guid& questionUuid,
                                                                     const Guid& answerUuid) {
    // Both ids travel in the query, and the path names neither the question nor the space it
    // belongs to. As Guids they need no escaping.
    return AsUnit(PostText(Url("/Spot/AnswerQuestion?questionId=" + questionUuid.ToString() +
                               "&answerId=" + answerUuid.ToString())));
}

}  // namespace korvan

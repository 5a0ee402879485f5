// The space, card, feed, company, home page and category endpoints.

#include <stdexcept>

#include "backend/records/CategoryResponse.h"
#include "backend/records/CompanyPageResponse.h"
#include "backend/records/LoadFeedCardsPageResponse.h"
#include "backend/records/MyHomePageResponse.h"
#include "backend/records/SpaceCardResponse.h"
#include "backend/records/UserTeamResponse.h"
#include "backend/service/AppBackendService.h"
#include "platform/rx/Creation.h"
#include "platform/web/UrlEscape.h"

namespace korvan {
namespace {

// Opens the query, so it must directly follow the path, and further parameters are joined with
// "&": page 2 gives "?PageNr=2". The number is sent as given, without a range check.
std::string PageQuery(int page) { return "?PageNr=" + std::to_string(page); }

}  // namespace

rx::Observable<std::string> AppBackendService::LoadSpaceRaw(
    const Guid& guid, std::shared_ptr<IProtectedSpacePincodeInputProvider> pincodeInputProvider) {
    // The load function below is handed to the pincode handler and may run later, so it holds the
    // service weakly and does not prolong its life. This needs the service to be owned by a
    // shared_ptr; otherwise the lock fails and no request is made.
    std::weak_ptr<AppBackendService> weak = weak_from_this();
    const std::string url = Url("/Space/" + guid.ToString());
    // One attempt to load the space with the pincode the handler supplies. The address is worked
    // out beforehand, so only the pincode header can differ between attempts.
    std::function<rx::Observable<std::string>(const IBackendProtectedSpacePincodeHandler::Pincode&)> load =
        [weak, url](const IBackendProtectedSpacePincodeHandler::Pincode& pincode) -> rx::Observable<std::string> {
        auto self = weak.lock();
        // Once the service is gone the attempt completes without a value and without an error.
        if (!self) return rx::Empty<std::string>();
        return self->GetText(url, [pincode](RequestHeaders& headers) {
            // No pincode is passed on as empty text. SetOrRemove rather than Set, so that this
            // case takes the header away and does not send an empty one.
            headers.SetOrRemove("pincode", pincode.value_or(""));
        });
    };
    // The handler gets the space's id, the way to load it and the source of pincode input, and
    // decides when to load. The result is the reply's text, not yet parsed.
    return spacePincodeHandler_->HandleSpaceProtectedPincode<std::string>(guid.ToString(), std::move(load),
                                                                          std::move(pincodeInputProvider));
}

rx::Observable<SpaceResponse> AppBackendService::UpdateSpace(const SpaceResponse& space) {
    // Only the spots are sent. Of the other fields just the Uuid is used, for the path, so changes
    // to the rest of the space do not reach the server through this call.
    return Read<SpaceResponse>(PostText(Url("/Spot/" + space.Uuid.ToString() + "/TransformSpots"), space.Spots));
}

rx::Observable<std::shared_ptr<SpaceCardResponse>> AppBackendService::LoadSpaceCard(const Guid& uuid) {
    // The reply is read as the base card type and then narrowed. A card of another kind arrives as
    // a null pointer and not as an error, so subscribers have to check the value.
    return Read<std::shared_ptr<FeedCardResponse>>(GetText(Url("/Feed/" + uuid.ToString())))
        .Select([](const std::shared_ptr<FeedCardResponse>& card) {
            return std::dynamic_pointer_cast<SpaceCardResponse>(card);
        });
}

// Requests the same address as LoadSpaceCard but skips parsing and narrowing, so the text of any
// kind of card comes through.
rx::Observable<std::string> AppBackendService::LoadSpaceCardRaw(const Guid& uuid) {
    return GetText(Url("/Feed/" + uuid.ToString()));
}

// The code takes the place of the uuid and is escaped as free text. The reply is read directly as
// a space card, without the narrowing step of LoadSpaceCard.
rx::Observable<std::shared_ptr<SpaceCardResponse>> AppBackendService::LoadSpaceCardByCode(const std::string& code) {
    return Read<std::shared_ptr<SpaceCardResponse>>(GetText(Url("/Feed/" + web::EscapePathSegment(code))));
}

rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> AppBackendService::LoadSearchSpaceCards(
    const std::string& term, int page) {
    // Search and category feeds share one endpoint: Type carries the number of the feed type, and
    // PayLoad means what that type needs, here the search term.
    return Read<std::shared_ptr<LoadFeedCardsPageResponse>>(
        GetText(Url("/Feed/Feed" + PageQuery(page) + "&Type=" + std::to_string(static_cast<int>(FeedTypes::Search)) +
                    "&PayLoad=" + web::EscapeQueryValue(term))));
}

rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> AppBackendService::LoadCardsOfCategory(
    const Guid& categoryId, int page) {
    return Read<std::shared_ptr<LoadFeedCardsPageResponse>>(
        GetText(Url("/Feed/Feed" + PageQuery(page) + "&Type=" + std::to_string(static_cast<int>(FeedTypes::Category)) +
                    "&PayLoad=" + categoryId.ToString())));
}

rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> AppBackendService::LoadCardsOfCompany(
    const Guid& companyId, int page) {
    // A company's cards are the All feed filtered by "companyID"; no PayLoad is sent.
    return Read<std::shared_ptr<LoadFeedCardsPageResponse>>(GetText(
        Url("/Feed/Feed" + PageQuery(page) + "&Type=" + std::to_string(static_cast<int>(FeedTypes::All)) +
            "&companyID=" + companyId.ToString())));
}

rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> AppBackendService::LoadMySpaces(int page) {
    // Sent with its page like every other feed: without it each further page of the bucket
    // would bring the first page again.
    HeaderEdit edit;
    // The selected team narrows the list through a header, not the query. With no team, or a team
    // without a company, the edit stays empty. The company's id is turned into text now, so
    // selecting another team later does not alter a request already built.
    if (selectedTeam_ && selectedTeam_->Company) {
        edit = [companyId = selectedTeam_->Company->Uuid().ToString()](RequestHeaders& headers) {
            headers.Set("companyId", companyId);
        };
    }
    return Read<std::shared_ptr<LoadFeedCardsPageResponse>>(
        GetText(Url("/Feed/My/Spaces" + PageQuery(page)), std::move(edit)));
}

// History, bookmarks and likes add no companyId header, so the selected team plays no part in
// building these requests.
rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> AppBackendService::LoadHistory(int page) {
    return Read<std::shared_ptr<LoadFeedCardsPageResponse>>(GetText(Url("/Feed/My/History" + PageQuery(page))));
}

rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> AppBackendService::LoadBookmarks(int page) {
    return Read<std::shared_ptr<LoadFeedCardsPageResponse>>(GetText(Url("/Feed/My/Bookmarks" + PageQuery(page))));
}

rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> AppBackendService::LoadUserLikes(int page) {
    return Read<std::shared_ptr<LoadFeedCardsPageResponse>>(GetText(Url("/Feed/My/Likes" + PageQuery(page))));
}

rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> AppBackendService::LoadSubscribedCompanies(int page) {
    return Read<std::shared_ptr<LoadFeedCardsPageResponse>>(
        GetText(Url("/Feed/My/SubscribedCompanies" + PageQuery(page))));
}

// Differs from LoadSubscribedCompanies only by the "Feed" at the end of the path; the two are easy
// to mix up because both return pages of the same type.
rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> AppBackendService::LoadSubscriptions(int page) {
    return Read<std::shared_ptr<LoadFeedCardsPageResponse>>(
        GetText(Url("/Feed/My/SubscribedCompaniesFeed" + PageQuery(page))));
}

rx::Observable<std::shared_ptr<CompanyPageResponse>> AppBackendService::LoadCompanyData(const Guid& uuid) {
    return Read<std::shared_ptr<CompanyPageResponse>>(GetText(Url("/Company/" + uuid.ToString())));
}

// Names no home page, which leaves the choice to the server; the overload below asks for one by
// its id.
rx::Observable<MyHomePageResponse> AppBackendService::LoadMyHomePage(const std::string& platformType) {
    return Read<MyHomePageResponse>(
        GetText(Url("/HomePage/MyHomePage?PlatformType=" + web::EscapeQueryValue(platformType))));
}

rx::Observable<MyHomePageResponse> AppBackendService::LoadMyHomePage(const Guid& homePageId,
                                                                     const std::string& platformType) {
    return Read<MyHomePageResponse>(GetText(Url("/HomePage/" + homePageId.ToString() +
                                                "/MyHomePage?PlatformType=" + web::EscapeQueryValue(platformType))));
}

// Takes no page number, unlike the card feeds: one request brings the list.
rx::Observable<std::vector<std::shared_ptr<CategoryResponse>>> AppBackendService::LoadCategories() {
    return Read<std::vector<std::shared_ptr<CategoryResponse>>>(GetText(Url("/Feed/Categories")));
}

}  // namespace korvan

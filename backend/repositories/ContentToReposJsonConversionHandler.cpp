/*
 * Files each converted record in a shared repository and hands the same pointer back, so the
 * converter's caller and the observers work on one object. Cards branch on their content type, and
 * those that carry a company pass it to RegisterCompany, which only fills gaps. Feeds and
 * categories go through FixTitle before Add, so the feed repository's readers get the title in
 * display form. The language is read anew at each conversion, so titles already stored keep the
 * form they had when they were read.
 */
#include "backend/repositories/ContentToReposJsonConversionHandler.h"

#include "backend/records/CategoryCardResponse.h"
#include "backend/records/CompanyCardResponse.h"
#include "backend/records/MySpaceCardResponse.h"
#include "backend/records/SpaceCardResponse.h"
#include "backend/records/StoryCardResponse.h"
#include "backend/records/UserStoryCardResponse.h"
#include "platform/l10n/ArabicShaper.h"
#include "platform/l10n/RTLLanguage.h"

namespace korvan {

ContentToReposJsonConversionHandler::ContentToReposJsonConversionHandler(
    std::shared_ptr<FeedCardsRepository> feedCardsRepo, std::shared_ptr<MySpaceCardsRepository> mySpaceCardsRepo,
    std::shared_ptr<CompanyPageRepository> companiesRepo, std::shared_ptr<FeedResponseRepository> feedsRepo,
    rx::ReadOnlyReactiveProperty<AppLanguage> chosenLanguage)
    : feedCardsRepo_(std::move(feedCardsRepo)),
      mySpaceCardsRepo_(std::move(mySpaceCardsRepo)),
      companiesRepo_(std::move(companiesRepo)),
      feedsRepo_(std::move(feedsRepo)),
      chosenLanguage_(std::move(chosenLanguage)) {}

std::shared_ptr<FeedCardResponse> ContentToReposJsonConversionHandler::HandleFeedCardJsonConversion(
    std::shared_ptr<FeedCardResponse> feedCard) {
    // A null card passes through because the switch has to dereference it. A null feed or category
    // is not let through like this: it reaches the feed repository, which throws.
    if (!feedCard) return feedCard;
    switch (feedCard->ContentType()) {
        case SpaceCardResponse::CONTENT_TYPE:
            // Storing comes before the company step, so a card that Add refuses by throwing leaves
            // no company registered.
            feedCardsRepo_->Add(feedCard);
            // The content type is a value the record reports, not proof of its class, so the cast
            // is checked. On a mismatch the card stays stored and just its company is skipped.
            if (const auto* space = dynamic_cast<const SpaceCardResponse*>(feedCard.get()))
                RegisterCompany(space->Company());
            break;
        case StoryCardResponse::CONTENT_TYPE:
            feedCardsRepo_->Add(feedCard);
            if (const auto* story = dynamic_cast<const StoryCardResponse*>(feedCard.get()))
                RegisterCompany(story->Company());
            break;
        case CompanyCardResponse::CONTENT_TYPE:
        case CategoryCardResponse::CONTENT_TYPE:
        case UserStoryCardResponse::CONTENT_TYPE:
            feedCardsRepo_->Add(feedCard);
            break;
        case MySpaceCardResponse::CONTENT_TYPE:
            feedCardsRepo_->Add(feedCard);
            // A card read directly as a plain space card may still say 5; only a my-space card
            // belongs with the user's own spaces.
            if (auto mySpace = std::dynamic_pointer_cast<MySpaceCardResponse>(feedCard))
                mySpaceCardsRepo_->Add(mySpace);
            // Casting to the plain space card also covers a type 5 card that failed the cast
            // above, so its company is still registered.
            if (const auto* space = dynamic_cast<const SpaceCardResponse*>(feedCard.get()))
                RegisterCompany(space->Company());
            break;
        default:
            break;
    }
    return feedCard;
}

void ContentToReposJsonConversionHandler::RegisterCompany(const std::shared_ptr<CompanyPageResponse>& company) {
    if (!company) return;
    std::shared_ptr<CompanyPageResponse> stored;
    // The company page may already be stored, with more than a card carries: keep it.
    if (!companiesRepo_->TryGet(company->Uuid(), stored)) companiesRepo_->Add(company);
}

std::shared_ptr<CompanyPageResponse> ContentToReposJsonConversionHandler::HandleCompanyDataJsonConversion(
    std::shared_ptr<CompanyPageResponse> company) {
    // Adds without looking first, so a page read on its own takes the place of one that a card
    // registered earlier.
    companiesRepo_->Add(company);
    return company;
}

std::shared_ptr<CategoryResponse> ContentToReposJsonConversionHandler::HandleCategoryJsonConversion(
    std::shared_ptr<CategoryResponse> category) {
    // The null test guards the title alone; a null category still goes on to Add and fails there
    // with "content cannot be null".
    if (category) category->SetTitle(FixTitle(category->Title()));
    feedsRepo_->Add(category);
    return category;
}

std::shared_ptr<FeedResponse> ContentToReposJsonConversionHandler::HandleFeedJsonConversion(
    std::shared_ptr<FeedResponse> feed) {
    if (feed) feed->SetTitle(FixTitle(feed->Title()));
    feedsRepo_->Add(feed);
    return feed;
}

std::string ContentToReposJsonConversionHandler::FixTitle(const std::string& title) const {
    // The order matters: the property itself may be unset, or set without a value yet, and Value()
    // is read after both have been ruled out.
    if (!chosenLanguage_ || !chosenLanguage_.HasValue() || !l10n::IsRTLLanguage(chosenLanguage_.Value().Code)) {
        return title;
    }
    return l10n::ReshapeForDisplay(title);
}

}  // namespace korvan

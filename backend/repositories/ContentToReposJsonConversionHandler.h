#pragma once
// Puts every record the app's JSON converters read into its repository, so that all pages share
// one record per item: cards into the card repository (my-space cards also into theirs, with the
// card's company registered when the company repository has none yet), company pages into the
// company repository, feeds and categories into the feed repository. Feed and category titles are
// first replaced by their right-to-left display form while the chosen language is written right
// to left. Every record is returned as it was given (the title fix changes it in place).
//
// A repository's refusal (a record without an id) fails the read of that record. One instance
// serves the four converters that take a handler; main thread, as the repositories are.

#include <memory>
#include <string>

#include "backend/records/json/ICategoryJsonConversionHandler.h"
#include "backend/records/json/ICompanyDataJsonConversionHandler.h"
#include "backend/records/json/IFeedCardJsonConversionHandler.h"
#include "backend/records/json/IFeedJsonConversionHandler.h"
#include "backend/repositories/CompanyPageRepository.h"
#include "backend/repositories/FeedCardsRepository.h"
#include "backend/repositories/FeedResponseRepository.h"
#include "backend/repositories/MySpaceCardsRepository.h"
#include "backend/seams/AppLanguage.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan {

class ContentToReposJsonConversionHandler final : public IFeedCardJsonConversionHandler,
                                                  public ICompanyDataJsonConversionHandler,
                                                  public ICategoryJsonConversionHandler,
                                                  public IFeedJsonConversionHandler {
public:
    // `chosenLanguage` is the app's chosen language (its device preferences); without a value,
    // titles stay as they are.
    ContentToReposJsonConversionHandler(std::shared_ptr<FeedCardsRepository> feedCardsRepo,
                                        std::shared_ptr<MySpaceCardsRepository> mySpaceCardsRepo,
                                        std::shared_ptr<CompanyPageRepository> companiesRepo,
                                        std::shared_ptr<FeedResponseRepository> feedsRepo,
                                        rx::ReadOnlyReactiveProperty<AppLanguage> chosenLanguage);

    // By content type: 0 to 5 are stored (5 also as a my-space card; 0, 3 and 5 register their
    // company); other kinds are returned unchanged without being stored.
    std::shared_ptr<FeedCardResponse> HandleFeedCardJsonConversion(std::shared_ptr<FeedCardResponse> feedCard) override;
    // Stores the company, replacing what was stored for it.
    std::shared_ptr<CompanyPageResponse> HandleCompanyDataJsonConversion(
        std::shared_ptr<CompanyPageResponse> company) override;
    std::shared_ptr<CategoryResponse> HandleCategoryJsonConversion(std::shared_ptr<CategoryResponse> category) override;
    std::shared_ptr<FeedResponse> HandleFeedJsonConversion(std::shared_ptr<FeedResponse> feed) override;

private:
    void RegisterCompany(const std::shared_ptr<CompanyPageResponse>& company);
    std::string FixTitle(const std::string& title) const;

    std::shared_ptr<FeedCardsRepository> feedCardsRepo_;
    std::shared_ptr<MySpaceCardsRepository> mySpaceCardsRepo_;
    std::shared_ptr<CompanyPageRepository> companiesRepo_;
    std::shared_ptr<FeedResponseRepository> feedsRepo_;
    rx::ReadOnlyReactiveProperty<AppLanguage> chosenLanguage_;
};

}  // namespace korvan

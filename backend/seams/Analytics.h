#pragma once
// The analytics seam the app shell reports through: one event is a name and parameters, each a
// key with a typed value. The analytics subsystem implements the reporter and turns record
// parameters into the record's reported fields; reporting never fails towards the caller.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/seams/AppPages.h"
#include "backend/records/ICompanyInfo.h"
#include "backend/records/SpaceCardResponse.h"
#include "backend/records/UserProfileResponse.h"
#include "backend/records/UserStoryCardResponse.h"

namespace korvan::app {

struct AnalyticsParameter {
    enum class Types { Event, String, Exception, SpaceCard, Company, UserStory, User, Page };

    std::string Key;
    Types Type = Types::String;
    std::string Text;                 // Event and String
    std::exception_ptr Error;         // Exception; may be empty
    std::shared_ptr<const SpaceCardResponse> Space;
    std::shared_ptr<const ICompanyInfo> Company;
    std::shared_ptr<const UserStoryCardResponse> UserStory;  // may be empty
    std::shared_ptr<const UserProfileResponse> User;
    std::optional<AppPages> Page;

    // Key "Event".
    static AnalyticsParameter FromEvent(std::string value) {
        auto p = Make("Event", Types::Event);
        p.Text = std::move(value);
        return p;
    }
    static AnalyticsParameter FromString(std::string key, std::string value) {
        auto p = Make(std::move(key), Types::String);
        p.Text = std::move(value);
        return p;
    }
    // Key "Error".
    static AnalyticsParameter FromError(std::exception_ptr error) {
        auto p = Make("Error", Types::Exception);
        p.Error = std::move(error);
        return p;
    }
    // Key "Space": reported as the space's title and id.
    static AnalyticsParameter FromSpaceCard(std::shared_ptr<const SpaceCardResponse> card) {
        auto p = Make("Space", Types::SpaceCard);
        p.Space = std::move(card);
        return p;
    }
    static AnalyticsParameter FromCompany(std::shared_ptr<const ICompanyInfo> company) {
        auto p = Make("Company", Types::Company);
        p.Company = std::move(company);
        return p;
    }
    // Key "UserStory"; the card may be missing.
    static AnalyticsParameter FromUserStory(std::shared_ptr<const UserStoryCardResponse> card) {
        auto p = Make("UserStory", Types::UserStory);
        p.UserStory = std::move(card);
        return p;
    }
    static AnalyticsParameter FromUser(std::shared_ptr<const UserProfileResponse> user) {
        auto p = Make("User", Types::User);
        p.User = std::move(user);
        return p;
    }
    // Key "Page" with the page kind, or no value.
    static AnalyticsParameter FromPage(std::optional<AppPages> page) {
        auto p = Make("Page", Types::Page);
        p.Page = page;
        return p;
    }

private:
    static AnalyticsParameter Make(std::string key, Types type) {
        AnalyticsParameter p;
        p.Key = std::move(key);
        p.Type = type;
        return p;
    }
};

class IAnalyticsReporter {
public:
    virtual ~IAnalyticsReporter() = default;
    virtual void ReportEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace korvan::app

#pragma once
// What a company tile or page needs of a company, whether it came as a company card or as a
// company page record.

#include <cstdint>
#include <string>

#include "platform/engine/Guid.h"

namespace korvan {

class ICompanyInfo {
public:
    virtual ~ICompanyInfo() = default;

    virtual Guid Uuid() const = 0;
    virtual const std::string& Name() const = 0;
    virtual const std::string& Descriptor() const = 0;
    virtual const std::string& LogoUrl() const = 0;
    virtual std::int32_t SubscribersCount() const = 0;
    virtual bool IsSubscribed() const = 0;
    virtual bool AreNotificationsEnabled() const = 0;
};

}  // namespace korvan

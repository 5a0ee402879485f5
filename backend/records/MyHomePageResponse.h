#pragma once
// The home page as the backend composes it: its entries in display order.

#include <memory>
#include <vector>

#include "backend/records/MyHomePageContentResponse.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class MyHomePageResponse final {
public:
    std::vector<std::shared_ptr<MyHomePageContentResponse>> Content;

    static void Describe(JsonFields<MyHomePageResponse>& fields);
};

}  // namespace korvan

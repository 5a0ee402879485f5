#pragma once
// Stands for a home page entry whose "type" this app does not know; it has nothing to show.

#include "backend/records/MyHomePageContentResponse.h"

namespace korvan {

class MyHomePageUnknownContentResponse final : public MyHomePageContentResponse {
public:
    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<MyHomePageUnknownContentResponse>& fields);
};

}  // namespace korvan

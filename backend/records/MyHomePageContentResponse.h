#pragma once
// The base of the home page's entries; the kinds say what an entry shows. Entries are read by
// MyHomePageContentConverter (by "type") and written with their own keys.

#include "platform/json/JsonRecord.h"

namespace korvan {

class MyHomePageContentResponse : public JsonPolymorphic {
public:
    ~MyHomePageContentResponse() override = default;

    // No members of its own; written as the entry's own kind.
    static void Describe(JsonFields<MyHomePageContentResponse>& fields);

protected:
    MyHomePageContentResponse() = default;
};

}  // namespace korvan

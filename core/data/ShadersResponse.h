#pragma once
// The backend's list of runtime shader bundles; the shader cache downloads and keeps them.

#include <chrono>
#include <string>
#include <vector>

#include "platform/json/JsonRecord.h"

namespace korvan {

class ShadersResponse {
public:
    class Item {
    public:
        std::string Url;
        std::chrono::system_clock::time_point LastUpdated = std::chrono::system_clock::time_point::min();

        static void Describe(JsonFields<Item>& fields);
    };

    std::vector<Item> Items;

    static void Describe(JsonFields<ShadersResponse>& fields);
};

}  // namespace korvan

#pragma once
// Settings of the backend core: the base address of the core service and the request pipeline's
// time-out and retries. Set in settings files; the defaults below stand when nothing is set.

#include <string>

#include "platform/json/JsonRecord.h"

namespace korvan {

class BackendSettings {
public:
    class RequestSettings {
    public:
        int Retries = 3;            // attempts per retry stage, the first one included
        float RetryInterval = 0.5f; // seconds before each repeated attempt
        float Timeout = 10;         // seconds; requests round it up to whole seconds

        static void Describe(JsonFields<RequestSettings>& fields);
    };

    const RequestSettings& Requests() const { return requests_; }
    RequestSettings& Requests() { return requests_; }

    // Base address of the core backend service, without a trailing "/".
    std::string Uri = "https://api.korvan.app/api/v2";

    static void Describe(JsonFields<BackendSettings>& fields);

private:
    RequestSettings requests_;
};

}  // namespace korvan

#pragma once
// Settings of the backend core: the base address of the core service and the request pipeline's
// time-out, retries and answer size limit. Set in settings files; the defaults below stand when nothing is set.

#include <cstdint>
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
        // Largest answer body read into memory, in bytes; a longer answer fails the call with a
        // web-request error naming the limit. 0: no limit.
        int64_t MaxResponseBytes = 32 * 1024 * 1024;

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

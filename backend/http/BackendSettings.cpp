#include "backend/http/BackendSettings.h"

#include "platform/json/JsonFields.h"

namespace korvan {

void BackendSettings::RequestSettings::Describe(JsonFields<RequestSettings>& fields) {
    fields("Retries", &RequestSettings::Retries);
    fields("RetryInterval", &RequestSettings::RetryInterval);
    fields("Timeout", &RequestSettings::Timeout);
    fields("MaxResponseBytes", &RequestSettings::MaxResponseBytes);
}

void BackendSettings::Describe(JsonFields<BackendSettings>& fields) {
    fields("_requests", &BackendSettings::requests_);
    fields("Uri", &BackendSettings::Uri);
}

}  // namespace korvan

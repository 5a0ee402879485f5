#pragma once
// The backend's error record: the body of a refused request, and the failure that carries it to
// the page that made the call.

#include <exception>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "backend/http/HttpStatusCode.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

// The server refused the request and said why. Read from an answer body by the error handler,
// which turns it into this failure when its status is not 0. A value: copy it freely.
class KorvanBackendException : public std::exception {
public:
    class ExceptionDetails {
    public:
        // One field's errors in a refused form ("email": ["taken"]).
        class KeyErrorsPair {
        public:
            std::string Key;
            std::vector<std::string> Errors;

            static void Describe(JsonFields<KeyErrorsPair>& fields);
        };

        std::string Code;  // compare with KorvanBackendErrorCodes
        std::string Message;

        // The objects among the items, in order, read as key and errors; the other items are
        // skipped. Empty when the items cannot be read.
        std::vector<KeyErrorsPair> KeyedErrors() const;

        ExceptionDetails();
        ~ExceptionDetails();
        ExceptionDetails(const ExceptionDetails&);
        ExceptionDetails& operator=(const ExceptionDetails&);

        static void Describe(JsonFields<ExceptionDetails>& fields);

    private:
        std::vector<nlohmann::json> items_;  // arbitrary JSON values as the server sent them
    };

    HttpStatusCode StatusCode = HttpStatusCode::None;
    std::string Title;
    ExceptionDetails Detail;
    std::string Instance;

    // "[KorvanBackendException: <status name>, <Title>, <Instance>]".
    std::string ToString() const;
    // ToString() of the record as it is now.
    const char* what() const noexcept override;

    static void Describe(JsonFields<KorvanBackendException>& fields);

private:
    mutable std::string what_;
};

// The values of Detail.Code that the app reacts to.
struct KorvanBackendErrorCodes {
    static constexpr const char* EmailAddressAlreadyInUse = "ACNT0001";
    static constexpr const char* AccountAlreadyExists = "ACNT0007";
    static constexpr const char* EmailAddressNotActivated = "AUTH0008";
    static constexpr const char* DisplayNameAlreadyInUse = "PRFL0002";
};

}  // namespace korvan

/*
 * Runs the real service and API client against a loopback server, so that tests can check both
 * what was sent and what the caller gets. A test registers an answer, awaits a service call and
 * then reads the server's log. The constructor points the settings at the server before it builds
 * the service, and the destructor removes the files the test wrote.
 */
#pragma once
// The app's REST client on the loopback server with the app's serializer (cards, feeds, pages).

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "backend/pincodes/BackendProtectedSpacePincodeHandler.h"
#include "backend/service/AppBackendService.h"
#include "backend/tests/http/BackendTestSupport.h"
#include "backend/tests/records/RecordTestSupport.h"

namespace korvan::backendtests {

class EndpointTest : public BackendTest {
protected:
    EndpointTest() {
        api_ = std::make_shared<Api>(std::shared_ptr<IJsonSerializer>(korvan::testing::MakeAppSerializer()),
                                     errorHandler_, settings_);
        appSettings_->ProductionUri = server_.Url("/api/v2");
        // Keeps the wait between repeated attempts short, so failing calls do not slow the tests.
        settings_->Requests().RetryInterval = 0.1f;
        service_ = std::make_shared<AppBackendService>(
            api_, appSettings_,
            std::make_shared<BackendProtectedSpacePincodeHandler>(
                std::make_shared<EmptyProtectedSpacePincodeCache>(),
                std::make_shared<ProtectedSpacePincodeInputProviderManager>()));
        std::filesystem::create_directories(folder_);
    }
    ~EndpointTest() override { std::filesystem::remove_all(folder_); }

    // A file below the test's own folder, with `content`.
    std::string WriteFile(const std::string& relativePath, const std::string& content) {
        const auto path = folder_ / relativePath;
        // The stream does not create folders: "notes/2024/photo 1.jpg" needs notes/2024 to exist
        // first.
        std::filesystem::create_directories(path.parent_path());
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    void Answer(const std::string& method, const std::string& path, std::string answer = "{}") {
        server_.On(method, "/api/v2" + path).Reply(200, std::move(answer), "application/json");
    }

    std::shared_ptr<AppBackendSettings> appSettings_ = std::make_shared<AppBackendSettings>();
    std::shared_ptr<AppBackendService> service_;
    // A new Guid for each fixture keeps the recursive delete in the destructor away from another
    // test's files.
    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("korvan-endpoints-" + Guid::NewGuid().ToString());
};

inline const Guid kA = Guid::Parse("aaaaaaaa-0000-4000-8000-00000000000a");
inline const Guid kB = Guid::Parse("bbbbbbbb-0000-4000-8000-00000000000b");
inline const Guid kC = Guid::Parse("cccccccc-0000-4000-8000-00000000000c");

}  // namespace korvan::backendtests

#pragma once
// Binds the app's backend state into the app's project container: the conversion of read records
// into the repositories, the signed-in user model, the categories loading, the card, company,
// user and my-space repositories with the controller that clears them on each feed refresh, the
// content controllers (likes, bookmarks, subscriptions, reports, blocks, story deletion) with the
// options menus, the feed and bucket repositories, the default page loader and the bucket
// factories. Runs after the installer of the app's REST client (AppBackendInstaller), whose
// service it uses, and expects the app shell's AppCommands, AppDevicePrefs, AppNavigation and
// restricted-content visibility and the analytics reporter in the container; the offline
// downloads' space status is used when bound.
//
// The clearable repositories reach the clear controller in binding order: cards, companies, user
// pages, my spaces, buckets, then the shared buckets of the cached factory.

#include "platform/di/Installer.h"

namespace korvan {

class BackendAppBackendInstaller final : public di::Installer {
public:
    void InstallBindings() override;
};

}  // namespace korvan

/*
 * Turns page kinds, sections and bar behaviours into text, one overload for each enum, picked by
 * the argument's type. Each switch returns a literal for a named value, and whatever matches no
 * case falls out of the switch to a numeric fallback. The page overload supplies the kind in the
 * text form of stack entries. The functions keep no state and can be called in any order.
 */
#include "backend/seams/AppPages.h"

namespace korvan::app {

std::string ToString(AppPages page) {
    // The names are written out by hand, so a new or renamed enumerator needs its case changed
    // here as well. Leaving out a default label lets compilers that check enum switches warn about
    // a missing case.
    switch (page) {
        case AppPages::Home: return "Home";
        case AppPages::Detail: return "Detail";
        case AppPages::CodeSearch: return "CodeSearch";
        case AppPages::Category: return "Category";
        case AppPages::Company: return "Company";
        case AppPages::Settings: return "Settings";
        case AppPages::AppSettings: return "AppSettings";
        case AppPages::QRCameraPermission: return "QRCameraPermission";
        case AppPages::QRScan: return "QRScan";
        case AppPages::Login: return "Login";
        case AppPages::Feed: return "Feed";
        case AppPages::MySpaces: return "MySpaces";
        case AppPages::MySpaceDetail: return "MySpaceDetail";
        case AppPages::DeepLinkedSpaceDetail: return "DeepLinkedSpaceDetail";
        case AppPages::Story: return "Story";
        case AppPages::UserStory: return "UserStory";
        case AppPages::WebView: return "WebView";
        case AppPages::Debug: return "Debug";
        case AppPages::UpdateProfile: return "UpdateProfile";
        case AppPages::UserDetail: return "UserDetail";
        case AppPages::NotificationsSettings: return "NotificationsSettings";
        case AppPages::NotificationsPermission: return "NotificationsPermission";
        case AppPages::SpaceRestrictedContentGate: return "SpaceRestrictedContentGate";
        case AppPages::UserStoryRestrictedContentGate: return "UserStoryRestrictedContentGate";
        case AppPages::SpacePincode: return "SpacePincode";
        case AppPages::NetworkHostedEventPincode: return "NetworkHostedEventPincode";
        case AppPages::Viewer: return "Viewer";
        case AppPages::ViewerMenu: return "ViewerMenu";
        case AppPages::NetworkMenu: return "NetworkMenu";
        case AppPages::QuestionSpot: return "QuestionSpot";
        case AppPages::BackgroundsMenu: return "BackgroundsMenu";
        case AppPages::CameraGallery: return "CameraGallery";
        case AppPages::CameraShare: return "CameraShare";
        case AppPages::NetworkTextChat: return "NetworkTextChat";
        case AppPages::NetworkShareQR: return "NetworkShareQR";
        case AppPages::SpacesNotesMenu: return "SpacesNotesMenu";
        case AppPages::SpacesNotesPositionNew: return "SpacesNotesPositionNew";
        case AppPages::Editor: return "Editor";
        case AppPages::EditorSpotsMenu: return "EditorSpotsMenu";
        case AppPages::EditorTransformSettingsMenu: return "EditorTransformSettingsMenu";
        case AppPages::EditorSettingsMenu: return "EditorSettingsMenu";
        case AppPages::Heatmaps: return "Heatmaps";
        case AppPages::HeatmapsSettings: return "HeatmapsSettings";
        case AppPages::Loading: return "Loading";
    }
    // Reached by numbers in the gaps of the enum: 19 lies between UserStory and WebView and gives
    // "19". The cast is needed because a scoped enum does not convert to an integer by itself.
    return std::to_string(static_cast<int32_t>(page));
}

std::string ToString(AppSections section) {
    // Home and Settings are also page kinds and give the same text there, so the text alone does
    // not tell a section from a page.
    switch (section) {
        case AppSections::Home: return "Home";
        case AppSections::Search: return "Search";
        case AppSections::Downloads: return "Downloads";
        case AppSections::Settings: return "Settings";
        case AppSections::User: return "User";
    }
    // The first number past the named sections, 5, gives "5".
    return std::to_string(static_cast<int32_t>(section));
}

std::string ToString(NavigationMenuBehaviour behaviour) {
    switch (behaviour) {
        case NavigationMenuBehaviour::Show: return "Show";
        case NavigationMenuBehaviour::Hide: return "Hide";
        case NavigationMenuBehaviour::HideAlways: return "HideAlways";
    }
    // The enum's fixed underlying type lets it hold values beyond HideAlways; 3 gives "3" here.
    return std::to_string(static_cast<int32_t>(behaviour));
}

}  // namespace korvan::app

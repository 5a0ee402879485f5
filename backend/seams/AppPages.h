#pragma once
// The page kinds of the one page stack, the sections of the navigation bar and how a page treats
// the bar. The numbering (with its gaps) is part of the contract: observers test the ranges
// 0-99 (the app's own pages on the page canvas), 100-499 (pages of the viewer, editor and heatmaps
// scenes) and 500 (the loading overlay).

#include <cstdint>
#include <string>

namespace korvan::app {

enum class AppSections : int32_t { Home = 0, Search = 1, Downloads = 2, Settings = 3, User = 4 };

enum class NavigationMenuBehaviour : int32_t {
    Show = 0,        // the bar stays visible while the page is on top
    Hide = 1,        // the bar is hidden while the page is on top
    HideAlways = 2,  // the bar is hidden while the page is anywhere in the stack
};

enum class AppPages : int32_t {
    Home = 0,  // never pushed: the Home section shows while the stack is empty
    Detail = 1,
    CodeSearch = 2,
    Category = 3,
    Company = 4,
    Settings = 5,     // never pushed
    AppSettings = 6,  // never pushed
    QRCameraPermission = 10,
    QRScan = 11,
    Login = 12,
    Feed = 13,
    MySpaces = 14,
    MySpaceDetail = 15,
    DeepLinkedSpaceDetail = 16,
    Story = 17,
    UserStory = 18,
    WebView = 20,
    Debug = 21,
    UpdateProfile = 25,
    UserDetail = 26,
    NotificationsSettings = 27,
    NotificationsPermission = 28,
    SpaceRestrictedContentGate = 29,
    UserStoryRestrictedContentGate = 30,
    SpacePincode = 31,
    NetworkHostedEventPincode = 32,
    Viewer = 100,
    ViewerMenu = 101,
    NetworkMenu = 102,
    QuestionSpot = 103,
    BackgroundsMenu = 104,
    CameraGallery = 105,
    CameraShare = 106,
    NetworkTextChat = 107,
    NetworkShareQR = 108,
    SpacesNotesMenu = 109,
    SpacesNotesPositionNew = 110,
    Editor = 200,
    EditorSpotsMenu = 201,
    EditorTransformSettingsMenu = 202,
    EditorSettingsMenu = 203,  // never pushed
    Heatmaps = 300,
    HeatmapsSettings = 301,
    Loading = 500,
};

// The enumerator's name ("Detail"); the number for a value without one.
std::string ToString(AppPages page);
std::string ToString(AppSections section);
std::string ToString(NavigationMenuBehaviour behaviour);

// The viewer, editor and heatmaps pages themselves (100, 200, 300), not their menus.
constexpr bool IsViewerOrEditor(AppPages page) {
    return page == AppPages::Viewer || page == AppPages::Editor || page == AppPages::Heatmaps;
}

}  // namespace korvan::app

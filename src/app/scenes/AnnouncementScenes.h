#pragma once
// The announcements in the scenes:
//   buildAnnouncementManager(scene)   "AnnouncementManager" (a root of "Startup"): the loader and
//                                     the manager, kept through scene changes.
//   buildAnnouncementPopUp(canvas)    under `canvas`: "AnnouncementPopUp" (hidden) with the "News"
//                                     header, the pager (Viewport/Center, Viewport/Panel with the
//                                     pages), the dots, the check box with its label and a loader,
//                                     and the handler on "Announcements" beside it; the pop-up shows
//                                     on start. Pages are made from a template: Title, Picture,
//                                     Line0..Line4, OkButton (SeeNextAnnouncement); a tap on a page
//                                     opens its link (OpenNotifURL).

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace faunix {
class AnnouncementUIHandler;
}

inline constexpr int announcementLineLabels = 5;

void buildAnnouncementManager(engine::Scene& scene);
faunix::AnnouncementUIHandler& buildAnnouncementPopUp(engine::GameObject& canvas);

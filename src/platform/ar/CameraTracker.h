#pragma once
// CameraTracker: the image-target tracker's eyes (engine.service<CameraTracker>()). Each frame,
// after update, a new CameraFrame picture goes through the CardRecognizer; a card that becomes
// found or lost is reported to the ImageTargetTracker exactly as a scripted report would be (so
// the app hears the same found and lost events), and every ImageTarget of a card seen in the
// picture is placed where the card is: solvePnP from the four corners and the card's printed size
// with the camera's intrinsics, relative to the main camera (the target's own position and
// rotation when there is no camera).
//
// The recogniser looks for the cards of the datasets active in the ImageTargetTracker, or of every
// dataset loaded here when none is active. When the camera stops (no picture), every card found is
// reported lost.
//
// The camera and the recogniser outlive the scenes: when targets register (a scene with cards has
// loaded) the cards found so far are reported found again, so the new scene's targets get them
// and are placed on them; when the tracker is switched back on, every card is reported again as
// found or lost, since the reports made while it was off were dropped.
//
// The scene may be built at another scale than the printed cards: setSceneScale gives the scene
// units one metre of the table is worth, and a placed card's distance from the camera follows it
// (the rotation does not change; the target's own scale is left alone, so its content keeps the
// size it was modelled at). The main camera, when it shows the camera picture, gets the field of
// view of the picture as the renderer fills its view with it, so what is placed over a card is
// drawn over the card in the picture.
//
// Axes: the camera looks along +z with +y up; a card's own +y comes out of its face and its +z
// runs towards the top edge of its picture, so a card held flat before the camera has its +y
// pointing back at the camera.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ar/RecognizerSettings.h"
#include "platform/ar/TargetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace engine {

// Pinhole intrinsics in pixels; all zero: focal length = the picture's width, centre in the middle.
struct CameraIntrinsics {
    double fx = 0, fy = 0, cx = 0, cy = 0;
};

class CardRecognizer;

// What the recogniser makes of one card in the last picture it processed.
struct CardSighting {
    std::string name;
    bool found = false;                // after hysteresis
    bool seen = false;                 // seen in the last picture processed
    std::array<Vector2, 4> corners{};  // the last corners seen, in picture pixels
};

struct CardPose {
    Vector3 position;  // metres, camera space
    Quaternion rotation;
};

class CameraTracker : public EngineSystem {
public:
    explicit CameraTracker(Engine& engine);
    ~CameraTracker() override;

    // Reads the dataset description FILE (.xml) and its recognition data (the .dat beside it) and
    // loads the dataset into the ImageTargetTracker (same name: replaced). False and *error for a
    // file that cannot be read, is damaged, or lists other targets than the description; then
    // nothing changes.
    bool loadDataset(const std::filesystem::path& xmlFile, std::string* error = nullptr);
    bool hasDataset(std::string_view name) const;

    void setRecognizerSettings(const RecognizerSettings& settings);
    void setIntrinsics(const CameraIntrinsics& intrinsics) { cameraIntrinsics = intrinsics; }
    CameraIntrinsics intrinsicsFor(int width, int height) const;
    void setSceneScale(float unitsPerMetre) { sceneScale = unitsPerMetre; }
    float sceneUnitsPerMetre() const { return sceneScale; }

    // The vertical field of view (degrees) of a camera whose view (width / height = viewAspect) is
    // filled with a width x height picture taken with these intrinsics, the overflow cut evenly
    // on both sides as the renderer draws the camera picture. The principal point is taken to be
    // the picture's centre. 60 (the camera's default) for an empty picture or view.
    static float fieldOfViewFor(const CameraIntrinsics& intrinsics, int width, int height, float viewAspect);

    // The recogniser's view of the card named `target` (none: not among the cards looked for).
    std::optional<CardSighting> sighting(std::string_view target) const;
    const CardRecognizer& recognizer() const { return *cards; }

    // The pose of a card from its corners (picture top left, top right, bottom right, bottom left,
    // in pixels of a width x height picture) and its printed size in metres.
    static CardPose poseFromCorners(const std::array<Vector2, 4>& corners, double printedWidth, double printedHeight,
                                    const CameraIntrinsics& intrinsics);

    // Where the card with these corners in a width x height picture is in the scene: its pose in
    // scene units, relative to the main camera when there is one (else camera space).
    CardPose scenePose(const std::array<Vector2, 4>& corners, double printedWidth, double printedHeight, int width,
                       int height) const;

    // Recognition on a worker thread, for a real-time loop (the desktop window): a new picture is
    // copied to the worker when it is idle (pictures that come while it works are skipped) and
    // what it found is reported and placed at the first frame after it has finished, a frame or
    // more late. Off by default: scripted runs recognise each picture in the frame it arrives in,
    // so they repeat. While the worker works, sighting() gives nothing. With the worker on,
    // OpenCV runs on the calling thread alone (cv::setNumThreads(1)), until it is switched off.
    void setRecognitionOnWorker(bool on);
    bool recognitionOnWorker() const { return worker != nullptr; }
    // Waits until the worker has recognised the picture it was given (none: returns at once). For
    // tests and for changing settings; a real-time loop never waits.
    void finishRecognition();

    void afterUpdate() override;

private:
    struct Worker;
    struct LoadedDataset {
        std::string name;
        std::vector<std::shared_ptr<const TargetModel>> models;
    };

    void updateIndex();
    void placeTargets(std::size_t index, int width, int height);
    void matchCameraToPicture(int width, int height);
    // The recogniser's findings for a width x height picture: found and lost reported, seen cards placed.
    void reportFindings(int width, int height);
    // Tells the tracker the cards found so far again when targets have registered or the tracker
    // has been switched back on since the last time.
    void retellWhenBound();

    Engine& engine;
    std::unique_ptr<CardRecognizer> cards;
    std::vector<LoadedDataset> loaded;
    std::vector<std::string> indexed;
    bool indexStale = true;
    std::vector<bool> reportedFound;
    std::uint64_t seenSequence = 0;
    std::uint64_t toldBindings = 0, toldRestarts = 0;  // the tracker's counts at the last retelling
    int reportedWidth = 0, reportedHeight = 0;         // the size of the picture last reported
    CameraIntrinsics cameraIntrinsics;
    float sceneScale = 1;
    int openCvThreads = 0;                  // OpenCV's number of threads before the worker started
    std::unique_ptr<Worker> worker;         // after `cards`: stopped before the recogniser goes
    int workerWidth = 0, workerHeight = 0;  // the size of the picture the worker has
};

}  // namespace engine

#pragma once
// RecognizerSettings: how hard the card recogniser looks (CameraTracker::setRecognizerSettings).

namespace engine {

struct RecognizerSettings {
    int workWidth = 640;  // frames are scaled down to fit in this size
    int workHeight = 480;
    int frameFeatures = 300;  // ORB features per detection
    int partFeatures = 1200;  // ORB features per detection of a part that changed
    int frameLevels = 4;      // ORB pyramid levels on the frame
    int fastThreshold = 12;
    int maxDistance = 64;  // Hamming bits for a usable match
    int quickBits = 20;    // rows further than this over the descriptors' first 64 bits are skipped
    float ratio = 0.85f;   // best row against the best row of another card
    int minVotes = 8;
    int maxCandidates = 4;  // cards that get a RANSAC per detection
    int minInliers = 7;
    double ransacPixels = 3;
    double minNcc = 0.55;
    // A detection starts when the picture changed outside the cards followed since the last one
    // (or the camera moved a good way), and at the latest every detectEvery frames.
    int detectEvery = 6;
    double changeLevels = 14;  // grey levels a patch of the picture changes by to count as new
    int changeCells = 8;       // patches (4 x 4 pixels) that must change together to count
    double movedPixels = 160;  // camera motion since the last detection that counts as new
    double steadyPixels = 6;   // camera motion per frame above which the picture's changes tell nothing
    double changeShare = 0.3;  // a change over more of the picture than this is the camera's
    int retries = 2;           // detections more of a changed part where none found a card
    int detectFrames = 2;      // frames one detection's matching is spread over
    int partFrames = 1;        // the same for a detection of a part that changed
    int trackPoints = 60;      // optical-flow points per card
    int checkPoints = 100;     // optical-flow points per card checking a card a detection found
    int refineEvery = 2;
    int stretchBelow = 200;  // a frame whose grey levels span fewer is stretched before detection
    int foundAfter = 2;      // K
    int lostAfter = 3;       // M
};

}  // namespace engine

#pragma once
// InterfaceText: the interface texts of the language data by name. Each value is the index of
// the text in "ui" of the language data files and the number in the key "menu " + index of the
// interface-text resources (both written by tools/localisation/make_language_content.py, which
// keeps this order).

namespace faunix {

enum class InterfaceText : int {
    ChooseLanguage = 0,
    Ok = 1,
    Cancel = 2,
    Library = 3,
    ScanACard = 4,
    PointTheCamera = 5,
    Feeding = 6,
    Quiz = 7,
    Spelling = 8,
    Selfie = 9,
    Photo = 10,
    Video = 11,
    Settings = 12,
    Back = 13,
    ReadAloud = 14,
    ThirdGrade = 15,
    PreSchool = 16,
    DownloadingVoices = 17,
    SavedToTheGallery = 18,
    CouldNotSave = 19,
    Start = 20,
    Loading = 21,
    CautionLookAround = 22,
    News = 23,
    Close = 24,
    Version = 25,
    TurnAllAnimals = 26,
    Help = 27,
    SpellTheName = 28,
    DragTheLetters = 29,
    WellDone = 30,
    TryAgain = 31,
    Next = 32,
    Hint = 33,
    Tools = 34,
    BackToTheCards = 35,
    DragToMove = 36,
    TakeAPhoto = 37,
    SelfieMode = 38,
    ChooseAnAnimal = 39,
    MoveTurnAndScale = 40,
    TakeAPicture = 41,
    Saved = 42,
    NotSaved = 43,
    SelfieBack = 44,
    Language = 45,
    Reset = 46,
    SupportHelp = 47,
    DontShowAgain = 48,
    TakeTheCardsAway = 49,
    Skip = 50,
    YourScore = 51,
    ReadOut = 52,
    CautionTitle = 53,
    CautionMessage = 54,
    NewVersion = 55,
    Update = 56,
    PressBackToQuit = 57,
    Count = 58  // how many there are
};

constexpr int textIndex(InterfaceText text) { return static_cast<int>(text); }

}  // namespace faunix

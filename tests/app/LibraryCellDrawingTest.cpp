// The library list as drawn: a tapped cell shows the choice in the very next frame, a second
// before the library view opens, in a colour of its own over the cell's.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "TempFolder.h"
#include "app/App.h"
#include "app/LocalServices.h"
#include "app/Runner.h"
#include "app/RunnerDrawing.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace faunix {
namespace {

TEST(LibraryCellDrawing, ATappedCellShowsTheChoiceInTheNextFrame) {
    testing::TempFolder data("library-cell");
    AppOptions options;
    options.dataFolder = data.path;
    options.makerServices = makeLocalTools();
    options.frameTime = 1.0 / 15;
    options.render = true;
    options.screenWidth = 640;
    options.screenHeight = 360;
    App app(options);
    std::string error;
    ASSERT_TRUE(startDrawing(app.engine(), error)) << error;
    std::ostringstream out, err;
    const auto play = [&](std::string_view scenario) {
        ASSERT_EQ(runScenario(app, scenario, out, err), Runner::passed) << out.str() << err.str();
    };
    play(R"(permission allow
permission allow
wait 2
tap Canvas/CautionNotice/OkButton
wait 2
expect scene CardBoardPlusNewAnimal
frames 1
call AnnouncementUIHandler.CloseNotif
tap Canvas/SideBar/Toggle
frames 2
)");
    const char* lion = "Canvas/MenuBar/LibraryList/Lion";
    engine::GameObject* cell = app.engine().findObject(lion);
    ASSERT_NE(cell, nullptr);
    const engine::RectFrame frame = engine::rectFrame(*cell);
    const engine::Rect onScreen = frame.toScreen(frame.rect);
    // Inside the cell near its lower left corner, clear of the animal's name.
    const int x = static_cast<int>(onScreen.x) + 5, y = static_cast<int>(onScreen.y) + 5;
    const std::string before = pixelText(app.engine(), x, y);

    play(std::string("tap ") + lion + "\nframes 1\nexpect active Canvas/LibraryView self=false hierarchy=false\n");
    const std::string after = pixelText(app.engine(), x, y);
    EXPECT_NE(after, before) << "the tapped cell looks as it did: " << after;
}

}  // namespace
}  // namespace faunix

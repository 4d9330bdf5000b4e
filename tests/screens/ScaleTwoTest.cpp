// The windows at QT_SCALE_FACTOR=2 (set for this program before its QApplication): every
// picture is drawn at the window's device pixel ratio, pixel for pixel, as
// sharp as the text beside it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <functional>

#include "MainForm.h"
#include "MainScreen.h"
#include "ScreenFactory.h"
#include "ShellRig.h"
#include "art/Artwork.h"

using namespace digitrove;

namespace {

// Runs before main() makes the QApplication, which reads it.
const bool kScaleTwo = qputenv("QT_SCALE_FACTOR", "2");

// Pixels of `drawn` (a picture drawn straight at the ratio) that the window
// shows differently, counted where the picture is opaque: a picture drawn at
// 1 and enlarged by 2 blurs every edge across a band of pixels.
int DifferingPixels(const QImage& shown, const QImage& drawn) {
    const QImage a = shown.convertToFormat(QImage::Format_ARGB32);
    const QImage b = drawn.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = b.pixel(x, y), q = a.pixel(x, y);
            if (qAlpha(p) < 255) continue;
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            if (d > 24) ++differing;
        }
    }
    return differing;
}

struct PictureCase {
    int area;            // menu area that opens the window; -1 for the menu itself
    const char* label;   // a picture of the window
    std::function<QImage()> draw;  // the same picture, drawn now
};

TEST(ScaleTwo, EveryPictureOfEveryWindowIsDrawnAtTheWindowsRatio) {
    ASSERT_TRUE(kScaleTwo);
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    const PictureCase cases[] = {
        {-1, "Image1", [] { return art::Banner(); }},
        {0, "ReturnButton", [] { return art::ButtonPicture(art::Button::Return); }},
        {0, "Image1", [] { return art::ScreenTitle(0); }},
        {1, "ImageR1", [] { return art::ReelFrame(1, 1); }},
        {2, "ImageTitleLeft", [] { return art::ButtonPicture(art::Button::ArrowLeft); }},
        {3, "AddButton", [] { return art::ButtonPicture(art::Button::Add); }},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " " << c.label);
        ShellRig rig;
        Shell().screenFactory = &MakeMainScreen;
        MainForm* menu = rig.StartUp();
        ASSERT_NE(menu, nullptr);
        QWidget* window = menu;
        if (c.area >= 0) {
            ClickChild(menu, ("CmdButton" + std::to_string(c.area)).c_str());
            window = menu->OpenScreen();
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->height() == 458; }, 20000));
        }
        // The screenshot renderer's grab holds the window's own pixels: twice its size.
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), window->size() * 2);
        // Every picture the window shows holds two pixels per point.
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            const QPixmap pixmap = label->pixmap();
            if (pixmap.isNull() || !label->isVisible()) continue;
            EXPECT_EQ(pixmap.devicePixelRatio(), 2.0) << label->objectName().toStdString();
            if (!label->hasScaledContents()) {
                EXPECT_EQ(pixmap.size(), label->size() * 2) << label->objectName().toStdString();
            }
        }
        // The picture on screen is the picture drawn at twice the size, not an enlargement.
        const auto* label = window->findChild<QLabel*>(QString::fromLatin1(c.label));
        ASSERT_NE(label, nullptr);
        const QRect place(label->mapTo(window, QPoint(0, 0)) * 2, label->size() * 2);
        const QImage drawn = c.draw();
        EXPECT_EQ(drawn.size(), label->size() * 2);
        EXPECT_EQ(DifferingPixels(shot.copy(place), drawn), 0);
    }
}

}  // namespace

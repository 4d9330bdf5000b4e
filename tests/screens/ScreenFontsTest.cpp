/*
 * Builds one each of six windows (Results, Prediction, Method, Entry, Download, Graph) and checks
 * the font of chosen children against a table of point sizes converted to pixels at 96 dpi.
 * Children are found by object name first, then for unnamed captions by the text of a label, a
 * group box title or a radio button. Each case checks the pixel size and whether the font is bold.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

#include "DownLoad.h"
#include "GraphForm.h"
#include "ShellRig.h"
#include "TousenDsp3.h"
#include "TousenSet.h"
#include "YosoDsp.h"
#include "YosoSelectDialog.h"

using namespace digitrove;

namespace {

// A child found by its object name or, for the unnamed captions, by its text.
QWidget* Find(QWidget* window, const QString& key) {
    // findChild searches the whole tree, so an object name anywhere in the window wins over any
    // caption text; labels, then group boxes, then radio buttons are tried in that order, and the
    // first exact text match returns.
    if (auto* named = window->findChild<QWidget*>(key)) return named;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text() == key) return label;
    }
    for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
        if (box->title() == key) return box;
    }
    for (QRadioButton* option : window->findChildren<QRadioButton*>()) {
        if (option->text() == key) return option;
    }
    // Nothing matched: the caller's ASSERT_NE turns this into a failure named by the trace key.
    return nullptr;
}

// Font sizes in points become pixels at 96 dpi (× 4/3, to the nearest pixel).
TEST(ScreenFonts, PointSizesBecomePixelsAt96Dpi) {
    ShellRig rig;
    // The enum values index the windows vector, so the emplace order below must follow the enum
    // order.
    enum Window { Results, Prediction, Method, Entry, Download, Graph };
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.emplace_back(new TousenDsp3);
    windows.emplace_back(new YosoDsp);
    windows.emplace_back(new YosoSelectDialog);
    windows.emplace_back(new TousenSet(kNumbers3, 1, -1));
    windows.emplace_back(new DownLoad);
    windows.emplace_back(new GraphForm);

    struct Case {
        Window window;
        const char* key;
        double points;
        int pixels;
        bool bold;
    };
    // Pixels are points × 4/3 rounded: 18 → 24, 17.25 → 23, 18.75 → 25, 20.25 → 27, 24 → 32.
    const Case cases[] = {
        {Results, "当 選 金 額", 18, 24, false},  // header caption
        {Results, "Kaisu0", 17.25, 23, false},    // data cell
        {Results, "MMini4", 17.25, 23, false},
        {Results, "Number0", 17.25, 23, true},  // the winning number, bold italic
        {Prediction, "TyusenKaisu", 18, 24, false},
        {Prediction, "TyusenDate", 18, 24, false},
        {Method, "予想方式の選択", 18, 24, false},
        {Method, "ボックス（ゾロ目以外）", 18, 24, false},
        {Entry, "当選数字", 18, 24, false},  // caption
        {Entry, "セットストレート", 18, 24, false},
        {Entry, "KaisuDateCombo", 20.25, 27, false},
        {Entry, "NumberText", 18.75, 25, false},
        {Entry, "MiniText", 18.75, 25, false},
        {Download, "FileName", 18, 24, false},
        {Graph, "NumTextSt", 24, 32, true},
        {Graph, "NumTextEd", 24, 32, true},
        {Graph, "Label1", 20.25, 27, true},  // "～"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        QWidget* widget =
            Find(windows[static_cast<std::size_t>(c.window)].get(), QString::fromUtf8(c.key));
        ASSERT_NE(widget, nullptr);
        // pixelSize is compared, not pointSize, so the fonts must be set in pixels; QFont reports
        // -1 here for a font sized only in points.
        EXPECT_EQ(widget->font().pixelSize(), c.pixels) << c.points << " points";
        EXPECT_EQ(widget->font().bold(), c.bold);
    }
}

}  // namespace

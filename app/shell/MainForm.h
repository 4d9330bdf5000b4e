#pragma once

#include <QPointer>
#include <QWidget>

#include "LotteryFiles.h"
#include "MainScreen.h"
#include <array>
#include <functional>

class QLabel;

namespace digitrove {


class PictureButton;
class SampleBadge;

// The main menu: four picture areas, each opening a main screen.
class MainForm : public QWidget {
    Q_OBJECT
public:
    explicit MainForm(QWidget* parent = nullptr);

    // Loads the calendar and both result files, marks a game whose draws
    // before the next draw include one without a result, fits the window.
    void Load();

    // The first data file the start-up could not read (a missing file reads as
    // empty and is no error).
    DataFileError LoadError;
    bool Notrk3Flag = false;
    bool Notrk4Flag = false;
    // True when the calendar has no draw today or later: no calendar at all
    // (a first run without data) or one that ran out. Fresh data is needed
    // most then, so the start-up offers the download as for a missing result.
    bool NoDrawAhead = false;

    // The screen opened last, while it is open.
    MainScreen* OpenScreen() const { return screen_; }

    // Shows or hides the sample-data badge by the data folder as it is now.
    void RefreshSampleBadge();

public slots:
    void CmdButton_Click(int area);
    // The small button in the corner and Ctrl+,: the settings window.
    void SettingsButton_Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The background and pictures, at the screens' pixel ratio as it is now.
    void DrawPictures();
    // True when some draw before the next draw has no registered result in
    // the results now loaded.
    bool HasUnregisteredPastDraw() const;

    QPixmap background_;
    std::array<QLabel*, 5> images_{};           // Image1 .. Image5
    std::array<PictureButton*, 4> areas_{};     // CmdButton(0..3)
    PictureButton* settingsButton_ = nullptr;
    QPointer<MainScreen> screen_;
    SampleBadge* sampleBadge_ = nullptr;
};

}  // namespace digitrove

#pragma once

#include <QWidget>

class QLabel;
#include <functional>

namespace digitrove {

class SampleBadge;

// The menu and the main screens: a title with the system menu, minimise and
// close buttons, no maximise button; their size is fixed.
inline constexpr Qt::WindowFlags kMainWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                                    Qt::WindowCloseButtonHint;

// Base of the four main screens: a 640 x 458 window that opens in the menu's
// place with a curtain animation and returns to the menu with the reverse.
class MainScreen : public QWidget {
    Q_OBJECT
public:
    explicit MainScreen(QWidget* parent = nullptr);

    // Takes the menu's place and title, fits itself, lays out and fills its
    // controls, then starts the opening curtain and returns; `opened` follows
    // once the window stands at full height.
    void Open();

    // Back to the menu: hourglass, click, the menu shown beneath in this
    // window's place, the curtain starts closing; once it has ended `returned`
    // follows and the window is destroyed.
    void ReturnToMenu();

    bool IsReturning() const { return returning_; }

    // Shows or hides the sample-data badge by the data folder as it is now.
    void RefreshSampleBadge();

    // Puts the open screen through the states worth a screenshot, calling
    // `shoot` with a short name in each (and the window to take, when it is
    // not the screen itself, such as a dialog it opens).
    using Shooter = std::function<void(const QString& state, QWidget* window)>;
    virtual void RenderStates(const Shooter& shoot) { shoot(QStringLiteral("open"), nullptr); }

signals:
    void opened();
    void returned();

protected:
    // Lays out the controls for the fitted scale and fills the content.
    virtual void Layout() = 0;
    // Runs before the window closes: stop whatever runs.
    virtual void Closing() {}

    // The game switch (at 432, 8) and the logo (at 472, 18) of the current game.
    static void ShowGamePictures(QLabel* gameSwitch, QLabel* logo);

    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape presses the return button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowMenuHere();
    bool returning_ = false;
    QPixmap background_;
    SampleBadge* sampleBadge_ = nullptr;
};

}  // namespace digitrove

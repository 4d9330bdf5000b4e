#pragma once

#include <QWidget>

namespace digitrove {

// The small "サンプルデータ" badge of the menu and the main screens: shown
// while the data folder holds generated sample data (its marker file), and
// checked again each time its window is shown or activated, so that it goes
// once real results have replaced the samples. It takes no clicks.
class SampleBadge : public QWidget {
    Q_OBJECT
public:
    explicit SampleBadge(QWidget* window);

    // Shows or hides the badge by the marker, above the window's other controls.
    void Refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace digitrove

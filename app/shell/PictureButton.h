#pragma once

#include <QLabel>

namespace digitrove {

// A picture that reacts to clicks, or (without a picture) a transparent click area.
class PictureButton : public QLabel {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A clickable picture at a place, sized to the picture.
PictureButton* MakePictureButton(QWidget* parent, const char* name, const QImage& picture, int left, int top);

// A label showing a picture at a place, sized to the picture.
QLabel* PlacePicture(QWidget* parent, const QString& name, const QPixmap& picture, int left, int top);

}  // namespace digitrove

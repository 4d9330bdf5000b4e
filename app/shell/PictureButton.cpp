#include "PictureButton.h"

#include <QMouseEvent>

namespace digitrove {

PictureButton::PictureButton(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(event);
}

PictureButton* MakePictureButton(QWidget* parent, const char* name, const QImage& picture, int left, int top) {
    auto* button = new PictureButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setPixmap(QPixmap::fromImage(picture));
    // A picture drawn at a device pixel ratio above 1 holds more pixels than it covers.
    button->setGeometry(QRect(QPoint(left, top), picture.deviceIndependentSize().toSize()));
    return button;
}

QLabel* PlacePicture(QWidget* parent, const QString& name, const QPixmap& picture, int left, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(picture);
    label->setGeometry(QRect(QPoint(left, top), picture.deviceIndependentSize().toSize()));
    return label;
}

}  // namespace digitrove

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
    button->setGeometry(left, top, picture.width(), picture.height());
    return button;
}

QLabel* PlacePicture(QWidget* parent, const QString& name, const QPixmap& picture, int left, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(picture);
    label->setGeometry(left, top, picture.width(), picture.height());
    return label;
}

}  // namespace digitrove

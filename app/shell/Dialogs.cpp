#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>

#include "ShellContext.h"

namespace digitrove {

void QtDialogs::Beep() { QApplication::beep(); }

bool QtDialogs::AskYesNo(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, AppTitle(), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void QtDialogs::Warn(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, AppTitle(), text, QMessageBox::Ok);
}

void QtDialogs::Inform(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, AppTitle(), text, QMessageBox::Ok);
}

}  // namespace digitrove

namespace digitrove {

void QtDialogs::Notify(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, AppTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace digitrove

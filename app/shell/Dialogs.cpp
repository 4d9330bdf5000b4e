#include "Dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QTranslator>
#include <QMessageBox>
#include <QSpacerItem>
#include <string>

#include "SampleHistory.h"
#include "ShellContext.h"

namespace digitrove {
namespace {

// Room beside the title for the title bar's icon and buttons, which the
// window manager draws in a font and size of its own.
constexpr int kTitleBarRoom = 160;

// A message box of the program's title, wide enough to show that title whole.
int ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, AppTitle(), text, buttons, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    return box.exec();
}

}  // namespace

bool LoadQtJapanese(QCoreApplication* app) {
    auto* translator = new QTranslator(app);
    // qtbase holds the texts of the widgets' dialogs and buttons (はい, いいえ, キャンセル...).
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void QtDialogs::Beep() { QApplication::beep(); }

bool QtDialogs::AskYesNo(QWidget* parent, const QString& text) {
    return ShowBox(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void QtDialogs::Warn(QWidget* parent, const QString& text) {
    ShowBox(parent, QMessageBox::Warning, text, QMessageBox::Ok);
}

void QtDialogs::Inform(QWidget* parent, const QString& text) {
    ShowBox(parent, QMessageBox::Information, text, QMessageBox::Ok);
}

void QtDialogs::Notify(QWidget* parent, const QString& text) {
    ShowBox(parent, QMessageBox::NoIcon, text, QMessageBox::Ok);
}

QString FolderInUseText() {
    return QStringLiteral("データフォルダを他のプログラムが使用中です。しばらくしてからもう一度お試しください。");
}

QString SampleQuestion() {
    return QStringLiteral(
               "いまのデータは架空のサンプルデータです。\n"
               "サンプルデータは %1 "
               "フォルダーに移し、履歴は取り込む結果から始めます。よろしいですか？")
        .arg(QString::fromStdString(std::string(kSampleBackupFolder)));
}

}  // namespace digitrove

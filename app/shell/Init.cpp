/*
 * Runs the start-up. A splash window is centred, fitted and shown, and it stores the scale factors
 * and the sound setting in the shell context. Its single-shot timer then builds and loads the main
 * menu, shows it and hides the splash. On the next turn of the event loop it offers a download, or
 * an import when no server is configured, if the menu found a past draw without a result or no
 * draw ahead. It then emits finished and deletes itself.
 */
#include "Init.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "Bitmap.h"
#include "Dialogs.h"
#include "DownLoad.h"
#include "NewsNotice.h"
#include "ScreenFitting.h"
#include "ShellContext.h"
#include "UserSettings.h"
#include "art/Artwork.h"

namespace digitrove {
namespace {

// Centres the frame, title bar included, in the screen's available area, and does nothing for a
// window with no screen. For example, a 300 x 200 frame in a 1920 x 1040 area at the origin moves
// to 810, 420.
void CentreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    window->move(area.left() + (area.width() - frame.width()) / 2, area.top() + (area.height() - frame.height()) / 2);
}

}  // namespace

QString DownloadQuestion() { return QStringLiteral("最新データをダウンロードしますか？"); }

QString ImportQuestion() {
    return QStringLiteral("ダウンロードサーバーが設定されていません。\n当せん結果を取り込みますか？");
}

Init::Init(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), Timer1(new QTimer(this)) {
    setObjectName(QStringLiteral("Init"));
    background_ = QPixmap::fromImage(art::Splash());
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &Init::Timer1_Timer);
}

void Init::Start() {
    resize(300, 200);
    CentreOnScreen(this);
    double scaleY = 1, scaleX = 1;
    // The design size is passed height first; the scales it writes go into the shell context for
    // later windows.
    FitFormToScreen(this, 200, 300, scaleY, scaleX);
    Shell().ScaleY = scaleY;
    Shell().ScaleX = scaleX;
    Shell().soundsOn = LoadUserSettings().sounds;
    setCursor(Qt::WaitCursor);
    show();
    Timer1->start(Shell().timing.splashDelayMs);
}

void Init::Timer1_Timer() {
    Timer1->stop();
    ShellContext& shell = Shell();
    // The bitmap is made only once and is owned by the application object, so it outlives the
    // splash.
    if (!shell.bitmap) shell.bitmap = new Bitmap(qApp);

    auto* menu = new MainForm;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Set before Load, because OfferDownload and the screens read the menu from the shell context.
    shell.mainForm = menu;
    menu->Load();
    CentreOnScreen(menu);

    unsetCursor();
    menu->show();
    hide();
    // The menu paints before the question, on the next turn of the event loop.
    QTimer::singleShot(0, this, &Init::OfferDownload);
}

void Init::OfferDownload() {
    ShellContext& shell = Shell();
    MainForm* menu = shell.mainForm;
    if (menu && WarnIfUnreadable(menu, {menu->LoadError})) {
        // What could not be read is not replaced by a download either.
    } else if (menu && (menu->Notrk3Flag || menu->Notrk4Flag || menu->NoDrawAhead)) {
        shell.dialogs->Beep();
        // Asked only after the beep, for a missing result or for a calendar with no draw ahead.
        if (!DownloadServerConfigured()) {
            // A download has nowhere to go: the results come from text the user has.
            if (shell.dialogs->AskYesNo(menu, ImportQuestion()) && shell.importResults) {
                const bool both = !menu->Notrk3Flag && !menu->Notrk4Flag;  // nothing lies ahead: both games
                if (menu->Notrk3Flag || both) shell.importResults(menu, kNumbers3);
                if (menu->Notrk4Flag || both) shell.importResults(menu, kNumbers4);
            }
        } else if (shell.dialogs->AskYesNo(menu, DownloadQuestion())) {
            // Both games' results are read as they are before the download, so tellTicketResults
            // receives that earlier state.
            std::vector<std::pair<GameKind, LotteryTables>> before;
            for (const GameKind kind : {kNumbers3, kNumbers4}) {
                LotteryTables tables;
                tables.LoadResults(shell.folder, kind, TableSizing::FileSize);
                before.emplace_back(kind, std::move(tables));
            }
            DownLoad download(menu);
            // Blocks in a nested event loop until the download screen closes.
            download.exec();
            if (shell.tellTicketResults) shell.tellTicketResults(menu, before);
            menu->RefreshSampleBadge();  // the samples may have moved aside
            ShowNewsIfNew(menu);
        }
    }
    // Emitted on every path, including when nothing was asked; deleteLater frees the splash once
    // control is back in the event loop.
    emit finished();
    deleteLater();
}

void Init::paintEvent(QPaintEvent*) {
    if (background_.devicePixelRatio() != art::PixelRatio()) background_ = QPixmap::fromImage(art::Splash());
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
}

}  // namespace digitrove

#include "MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QShortcut>

#include "Activity.h"
#include "CalendarAhead.h"
#include "LotteryTables.h"
#include "MainScreen.h"
#include "OleDate.h"
#include "PictureButton.h"
#include "SampleBadge.h"
#include "ScreenFitting.h"
#include "SettingsDialog.h"
#include "ShellContext.h"
#include "WindowAnimator.h"
#include "art/Artwork.h"

namespace digitrove {
namespace {

// Design places in twips, at 15 twips a pixel.
int Px(int twips) { return ScalePixels(twips, 1.0 / 15.0); }

struct Place {
    int left, top, width, height;
};

// Image1 (banner) and the pictures inside the four areas: Image4, Image5, Image2, Image3.
constexpr Place kImages[5] = {
    {1080, 120, 7155, 855}, {960, 4320, 3000, 1800}, {5880, 4140, 2700, 2370},
    {1080, 1560, 2700, 2220}, {5880, 1680, 2700, 2100},
};
constexpr Place kAreas[4] = {
    {180, 1480, 4530, 2470}, {4850, 1480, 4480, 2475}, {180, 4080, 4530, 2460}, {4850, 4080, 4485, 2460},
};
// The settings button: small, in the top right corner, clear of the banner and the four areas.
constexpr Place kSettingsButton = {9120, 120, 360, 360};

}  // namespace

MainForm::MainForm(QWidget* parent) : QWidget(parent, kMainWindowFlags) {
    setObjectName(QStringLiteral("MainForm"));
    setFixedSize(640, 458);  // fixed single border: fitting sets the size, the user does not
    setWindowIcon(QPixmap::fromImage(art::AppIcon()));

    for (int i = 0; i < 5; ++i) {
        images_[static_cast<std::size_t>(i)] =
            PlacePicture(this, QStringLiteral("Image%1").arg(i + 1), QPixmap(), Px(kImages[i].left), Px(kImages[i].top));
    }
    for (int k = 0; k < 4; ++k) {
        auto* area = new PictureButton(this);
        area->setObjectName(QStringLiteral("CmdButton%1").arg(k));
        area->setGeometry(Px(kAreas[k].left), Px(kAreas[k].top), Px(kAreas[k].width), Px(kAreas[k].height));
        area->setAttribute(Qt::WA_TranslucentBackground);
        connect(area, &PictureButton::clicked, this, [this, k] { CmdButton_Click(k); });
        areas_[static_cast<std::size_t>(k)] = area;
    }
    // What each area's picture says.
    const char* const names[4][2] = {{"数字予想", "次回の当選数字を予想します"},
                                     {"マイ抽選", "スロットで自分の数字を抽選"},
                                     {"統計グラフ", "出現数・ゾロ目・組み合わせ"},
                                     {"当選結果一覧", "結果の確認・登録・印刷"}};
    for (int k = 0; k < 4; ++k) {
        areas_[static_cast<std::size_t>(k)]->Describe(QString::fromUtf8(names[k][0]), QString::fromUtf8(names[k][1]));
    }
    images_[0]->setAccessibleName(QStringLiteral("Digitrove ナンバーズ予想＆データ"));
    settingsButton_ = new PictureButton(this);
    settingsButton_->setObjectName(QStringLiteral("SettingsButton"));
    settingsButton_->setGeometry(Px(kSettingsButton.left), Px(kSettingsButton.top), Px(kSettingsButton.width),
                                 Px(kSettingsButton.height));
    settingsButton_->setToolTip(QStringLiteral("設定 (Ctrl+,)"));
    settingsButton_->Describe(QStringLiteral("設定"), QStringLiteral("設定の画面を開きます (Ctrl+,)"));
    DrawPictures();
    connect(settingsButton_, &PictureButton::clicked, this, &MainForm::SettingsButton_Click);
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), this);
    shortcut->setObjectName(QStringLiteral("SettingsShortcut"));
    connect(shortcut, &QShortcut::activated, this, &MainForm::SettingsButton_Click);
    sampleBadge_ = new SampleBadge(this);
}

bool MainForm::HasUnregisteredPastDraw() const {
    const LotteryTables& t = Shell().tables;
    for (int draw = 1; draw <= t.NextDrawIndex - 1; ++draw) {
        if (!IsValidOleDate(t.DrawDate(draw))) continue;  // a draw without a date is not past
        const TousenRecord* record = t.Record(draw);
        if (!record || record->Number < 0) return true;
    }
    return false;
}

void MainForm::Load() {
    ShellContext& shell = Shell();
    Notrk3Flag = Notrk4Flag = NoDrawAhead = false;
    setWindowTitle(AppTitle());

    LotteryTables& tables = shell.tables;
    LoadError = KeepCalendarAhead(shell);
    DataFileError error = tables.LoadResults(shell.folder, kNumbers3, TableSizing::FullSize);
    if (!LoadError) LoadError = error;
    tables.NextDrawIndex = FindNextDraw(tables.TyusenDates, tables.TyusenCount, shell.today);
    NoDrawAhead = tables.NextDrawIndex == 0;
    Notrk3Flag = HasUnregisteredPastDraw();
    error = tables.LoadResults(shell.folder, kNumbers4, TableSizing::FullSize);
    if (!LoadError) LoadError = error;
    Notrk4Flag = HasUnregisteredPastDraw();

    setFixedSize(640, 458);
    FitFormToScreen(this, 458, 640, shell.ScaleY, shell.ScaleX);
    for (int i = 0; i < 5; ++i) {
        QLabel* image = images_[static_cast<std::size_t>(i)];
        int top = ScalePixels(Px(kImages[i].top), shell.ScaleY);
        if (i == 2 && shell.ScaleY != 1.0) top -= 2;  // Image3 sits 2 pixels higher on a scaled menu
        image->move(ScalePixels(Px(kImages[i].left), shell.ScaleX), top);
    }
    for (int k = 0; k < 4; ++k) {
        areas_[static_cast<std::size_t>(k)]->setGeometry(
            ScalePixels(Px(kAreas[k].left), shell.ScaleX), ScalePixels(Px(kAreas[k].top), shell.ScaleY),
            ScalePixels(Px(kAreas[k].width), shell.ScaleX), ScalePixels(Px(kAreas[k].height), shell.ScaleY));
        areas_[static_cast<std::size_t>(k)]->raise();
    }
    settingsButton_->move(ScalePixels(Px(kSettingsButton.left), shell.ScaleX),
                          ScalePixels(Px(kSettingsButton.top), shell.ScaleY));
    settingsButton_->raise();
    // Bottom left, below the areas and clear of the version line at the right.
    sampleBadge_->move(12, height() - sampleBadge_->height() - 2);
    sampleBadge_->Refresh();
    unsetCursor();
}

void MainForm::RefreshSampleBadge() { sampleBadge_->Refresh(); }

void MainForm::CmdButton_Click(int area) {
    if (IsAnimating()) return;  // a window is opening or closing
    if (screen_) return;        // one main screen at a time
    MainScreen* screen = Shell().screenFactory ? Shell().screenFactory(area) : nullptr;
    if (!screen) return;  // no such screen yet
    setCursor(Qt::WaitCursor);
    PlaySoundAsync(13);
    screen_ = screen;
    // The menu hides once the screen stands open (unless it is already on its way back).
    connect(screen, &MainScreen::opened, this, [this] {
        if (screen_ && !screen_->IsReturning()) hide();
        unsetCursor();
    });
    screen->Open();
}

void MainForm::SettingsButton_Click() {
    if (IsAnimating() || screen_) return;  // the menu is on its way out or hidden
    SettingsDialog::Run(this);
}

void MainForm::changeEvent(QEvent* event) {
    // A screen that returned left the hourglass on.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) unsetCursor();
    QWidget::changeEvent(event);
}

void MainForm::closeEvent(QCloseEvent* event) {
    // A screen's curtain runs: the program ends once it has ended.
    if (HoldCloseWhileAnimating(this)) {
        event->ignore();
        return;
    }
    event->accept();
    if (Shell().ending) return;
    Shell().ending = true;
    // The near-silent clip cuts off whatever plays; the program ends once it has played.
    auto busy = std::make_shared<BusyToken>();
    PlaySoundThen(30, [busy] {
        QApplication::closeAllWindows();
        QApplication::quit();
    });
}

void MainForm::DrawPictures() {
    background_ = QPixmap::fromImage(art::MenuBackground());
    const QImage pictures[5] = {art::Banner(), art::MenuArea(2), art::MenuArea(3), art::MenuArea(0),
                                art::MenuArea(1)};
    for (int i = 0; i < 5; ++i) {
        QLabel* label = images_[static_cast<std::size_t>(i)];
        label->setPixmap(QPixmap::fromImage(pictures[i]));
        label->resize(pictures[i].deviceIndependentSize().toSize());
    }
    settingsButton_->setPixmap(QPixmap::fromImage(SettingsButtonPicture(Px(kSettingsButton.width))));
}

void MainForm::paintEvent(QPaintEvent*) {
    // The menu stays open all along: drawn again when the screens' pixel ratio has changed.
    if (background_.devicePixelRatio() != art::PixelRatio()) DrawPictures();
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
}

}  // namespace digitrove

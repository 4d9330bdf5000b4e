/*
 * Shows the NUMBERS3 or NUMBERS4 results as a five-row window onto the loaded results table, moved
 * by the vertical scroll bar, the arrow and page keys and the mouse wheel. Each game has its own
 * panel of label cells, built once, and only the current game's panel is visible. VScroll1's value
 * is the index of the top row's record, and select_kaisu holds the selected record as a 1-based
 * slot (v + row + 1), or -1 when nothing is selected. The buttons open the entry dialog, delete,
 * print, the finder, import and export, and the ticket book, and after a change the table is
 * reloaded with its scroll position kept. RenderStates drives the screen through its states and
 * hands each one to a shooter.
 */
#include "TousenDsp3.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "Bitmap.h"
#include "Dialogs.h"
#include "FinderWindow.h"
#include "CsvHistory.h"
#include "HistoryTools.h"
#include "ImportWindow.h"
#include "FolderLock.h"
#include "LotteryFiles.h"
#include "ResultEntry.h"
#include "PictureButton.h"
#include "ResultsFormat.h"
#include "ScreenFitting.h"
#include "ShellContext.h"
#include "TicketBookWindow.h"
#include "TousenSet.h"
#include "art/Artwork.h"

namespace digitrove {
namespace {

// Where a column sits in each panel: x3 and w3 place it in the NUMBERS3 panel, x4 and w4 in the
// NUMBERS4 panel.
struct Column {
    // Neighbouring columns overlap by one pixel (0 + 49 ends at 49, the next starts at 48) so
    // their 1px borders fall on one line; the mini column has no width in the NUMBERS4 layout,
    // which builds only seven columns.
    int x3, w3, x4, w4;
    Qt::Alignment align;
};

// Draw number, date, winning number, straight, box, set straight, set box, mini.
constexpr Column kColumns[8] = {
    {0, 49, 0, 49, Qt::AlignRight | Qt::AlignVCenter},     {48, 89, 48, 89, Qt::AlignCenter},
    {136, 57, 136, 57, Qt::AlignCenter},                   {192, 81, 192, 105, Qt::AlignRight | Qt::AlignVCenter},
    {272, 81, 296, 89, Qt::AlignRight | Qt::AlignVCenter}, {352, 81, 384, 105, Qt::AlignRight | Qt::AlignVCenter},
    {432, 73, 488, 89, Qt::AlignRight | Qt::AlignVCenter}, {504, 73, 0, 0, Qt::AlignRight | Qt::AlignVCenter},
};

// The column captions. In BuildPanel, a run of two or more blanks in a caption becomes a line
// break, so "ｾｯﾄ  ｽﾄﾚｰﾄ" shows on two lines.
const char* const kHeaders[8] = {"   回数", "        抽選    年月日", "     当選 数字", "ｽﾄﾚｰﾄ", "ﾎﾞｯｸｽ", "ｾｯﾄ  ｽﾄﾚｰﾄ",
                                 "ｾｯﾄ  ﾎﾞｯｸｽ", "ﾐﾆ"};

// The warning shown when Update or Delete is pressed with no record selected.
QString SelectFirstText() { return QStringLiteral("回数を選択してからボタンを押してください"); }

// A table cell: a label that reports clicks anywhere in it.
class CellLabel : public QLabel {
public:
    CellLabel(QWidget* parent, std::function<void()> onClick) : QLabel(parent), onClick_(std::move(onClick)) {}

protected:
    // Selection happens on the press of the left button, not on its release; other buttons do
    // nothing.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) onClick_();
    }

private:
    std::function<void()> onClick_;
};

// Shows a value whole: a text wider than its cell (a five-digit draw, a
// seven-digit prize, a damaged record's value) gets a smaller font that fits.
void SetCellText(QLabel* cell, const QString& text) {
    // The first call stores the font's own pixel size, and each later call starts from it, so a
    // cell shrunk for a long text gets its full size back for a short one.
    if (!cell->property("basePixelSize").isValid()) cell->setProperty("basePixelSize", cell->font().pixelSize());
    QFont font = cell->font();
    // The room is the content width less the indent on both sides (a negative indent counts as
    // zero) and two pixels of slack.
    const int room = cell->contentsRect().width() - 2 * std::max(0, cell->indent()) - 2;
    // Sizes are tried from the stored size downward and the first that fits is kept; when none
    // fits, the loop ends at 6. For example, a base of 23 with a text that first fits at 20 leaves
    // the font at 20.
    for (int size = cell->property("basePixelSize").toInt(); size >= 6; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= room) break;
    }
    // The font is set only when it changed, so refilling a cell with a text of the same width does
    // not reset its font.
    if (font != cell->font()) cell->setFont(font);
    cell->setText(text);
}

// A results panel: one Tab stop for the table; its keys and the wheel move
// through the records (TousenDsp3::TableKey, TousenDsp3::WheelRows).
class ResultsPanel : public QWidget {
public:
    // StrongFocus lets the panel take focus both by Tab and by a click.
    ResultsPanel(TousenDsp3* screen) : QWidget(screen), screen_(screen) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Only unmodified keys that TableKey handles are taken here; TableKey returns false for
        // the rest, so they fall through to the default handling.
        if (event->modifiers() == Qt::NoModifier && screen_->TableKey(event->key())) {
            if (!markShown_) {
                // The mark also appears when focus came by a click and a key is then used. The
                // screen, not the panel, paints it, so the screen is asked to repaint.
                markShown_ = true;  // the keyboard is in use here
                screen_->update();
            }
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override {
        wheel_ += event->angleDelta().y();
        // A standard notch is 120. With C++ truncation, three steps of 40 make one row, and -200
        // makes -1 row and leaves -80 for the next event.
        const int rows = wheel_ / 120;  // a notch is one row; finer wheels add up
        wheel_ -= rows * 120;
        // The sign is flipped so that turning the wheel up (a positive delta) moves toward lower
        // scroll values.
        if (rows != 0) screen_->WheelRows(-rows);
        event->accept();
    }
    // The focus mark goes round the table, drawn by the screen.
    void focusInEvent(QFocusEvent* event) override {
        // The screen repaints because the mark around the table is drawn in its paintEvent.
        markShown_ = FocusMarkShown(markShown_, event->reason(), true);
        QWidget::focusInEvent(event);
        screen_->update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        markShown_ = FocusMarkShown(markShown_, event->reason(), false);
        QWidget::focusOutEvent(event);
        screen_->update();
    }

public:
    // Public so the screen's paintEvent can read whether to draw the mark.
    bool markShown_ = false;

private:
    TousenDsp3* screen_;
    // The wheel delta left over below one notch, kept between events.
    int wheel_ = 0;
};

// A selected row is red with white text; other cells are transparent so the panel picture shows
// through.
QString CellStyle(bool selected) {
    return selected ? QStringLiteral("border: 1px solid #2b2f45; background: rgb(255,0,0); color: white;")
                    : QStringLiteral("border: 1px solid #2b2f45; background: transparent; color: #1e2235;");
}


}  // namespace

// Builds the title, the game switch, both panels, the scroll bar and the buttons. Which panel is
// visible is decided later by ShowGame, which Layout calls.
TousenDsp3::TousenDsp3(QWidget* parent) : MainScreen(parent) {
    setObjectName(QStringLiteral("TousenDsp3"));
    title_ = PlacePicture(this, QStringLiteral("Image1"), QPixmap::fromImage(art::ScreenTitle(3)), 16, 12);
    title_->setAccessibleName(QStringLiteral("当選結果一覧"));
    switch_ = new PictureButton(this);
    switch_->setObjectName(QStringLiteral("NumbersKindChange"));
    connect(switch_, &PictureButton::clicked, this, &TousenDsp3::NumbersKindChange_Click);
    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("numbersLogo"));

    BuildPanel(panel3_, kNumbers3);
    BuildPanel(panel4_, kNumbers4);

    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(600, 144, 17, 217);
    VScroll1->setSingleStep(1);
    // A page step of 5 matches the five visible rows.
    VScroll1->setPageStep(5);
    // Dragging the thumb changes the value as it goes; the rows are redrawn on
    // the way back to the event loop.
    connect(VScroll1, &QScrollBar::valueChanged, this, &TousenDsp3::VScroll1_Change);

    auto* add = MakePictureButton(this, "AddButton", art::ButtonPicture(art::Button::Add), 24, 366);
    connect(add, &PictureButton::clicked, this, &TousenDsp3::AddButton_Click);
    add->Describe(QStringLiteral("追加"), QStringLiteral("当選結果を登録します"));
    auto* update = MakePictureButton(this, "UpdateButton", art::ButtonPicture(art::Button::Update), 144, 366);
    connect(update, &PictureButton::clicked, this, &TousenDsp3::UpdateButton_Click);
    update->Describe(QStringLiteral("修正"), QStringLiteral("選んだ回の当選結果を修正します"));
    auto* del = MakePictureButton(this, "DelButton", art::ButtonPicture(art::Button::Delete), 264, 366);
    connect(del, &PictureButton::clicked, this, &TousenDsp3::DelButton_Click);
    del->Describe(QStringLiteral("削除"), QStringLiteral("選んだ回の当選結果を削除します"));
    auto* print = MakePictureButton(this, "PrintButton", art::ButtonPicture(art::Button::Print), 384, 366);
    connect(print, &PictureButton::clicked, this, &TousenDsp3::PrintButton_Click);
    print->Describe(QStringLiteral("印刷"), QStringLiteral("当選結果を印刷します"));
    auto* back = MakePictureButton(this, "ReturnButton", art::ButtonPicture(art::Button::Return), 504, 366);
    connect(back, &PictureButton::clicked, this, &TousenDsp3::ReturnButton_Click);
    back->Describe(QStringLiteral("戻る"), QStringLiteral("メニューに戻ります"));

    // Real data in and out, and the player's own numbers.
    auto tool = [this](const char* name, const QString& caption, int x) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(x, 78, 120, 28);
        button->setAutoDefault(true);  // Enter presses it, as Space does
        return button;
    };
    auto* find = tool("FindButton", QStringLiteral("番号検索"), 108);
    connect(find, &QPushButton::clicked, this, &TousenDsp3::FindButton_Click);
    auto* import = tool("ImportButton", QStringLiteral("結果の取り込み"), 232);
    // The table is reloaded only when the import reports that it brought something in; the sample
    // badge is refreshed either way.
    connect(import, &QPushButton::clicked, this, [this] {
        if (ImportHistory(this, Shell().gameKind)) RefreshKeepingPosition();
        RefreshSampleBadge();
    });
    auto* exportButton = tool("ExportButton", QStringLiteral("CSV書き出し"), 356);
    connect(exportButton, &QPushButton::clicked, this, [this] { ExportHistory(this, Shell().gameKind); });
    auto* check = tool("CheckNumbersButton", QStringLiteral("当せん照合"), 480);
    connect(check, &QPushButton::clicked, this, [this] {
        // The ticket book is modal and lives on the stack; exec returns when it is closed.
        TicketBookWindow book(Shell().gameKind, this);
        book.exec();
    });
    // The table between the tools above it and the buttons below; one of the two panels is shown.
    SetTabChain({switch_, find, import, exportButton, check, panel3_.widget, panel4_.widget, add, update, del, print, back});
}

// Builds one game's panel of 5 rows by 7 or 8 label cells over a background picture. Cell object
// names get "_4" in the NUMBERS4 panel: row 0 of the first column is "Kaisu0" there for NUMBERS3
// and "Kaisu_40" for NUMBERS4.
void TousenDsp3::BuildPanel(Panel& panel, GameKind kind) {
    const bool three = kind == kNumbers3;
    const QString suffix = three ? QString() : QStringLiteral("_4");
    panel.widget = new ResultsPanel(this);
    panel.widget->setAccessibleName(three ? QStringLiteral("NUMBERS3の当選結果") : QStringLiteral("NUMBERS4の当選結果"));
    panel.widget->setAccessibleDescription(
        QStringLiteral("上下の矢印キーで回を選びます。Page Up と Page Down で5回ずつ、Home と End で最初と最後の回へ移ります"));
    panel.widget->setObjectName(three ? QStringLiteral("Numbers3Panel") : QStringLiteral("Numbers4Panel"));
    panel.widget->setGeometry(24, 112, 577, 249);
    auto* back = new QLabel(panel.widget);
    back->setObjectName(three ? QStringLiteral("BackImage") : QStringLiteral("BackImage2"));
    back->setPixmap(QPixmap::fromImage(art::TablePanel(kind)));
    back->setScaledContents(true);
    back->setGeometry(0, 0, 577, 249);

    QFont headFont(QStringLiteral("IPAGothic"));
    headFont.setPixelSize(PointPixels(18));
    QFont cellFont(QStringLiteral("Liberation Serif"));
    cellFont.setPixelSize(PointPixels(17.25));
    cellFont.setStyleHint(QFont::Serif);
    QFont numberFont = cellFont;
    numberFont.setBold(true);
    numberFont.setItalic(true);

    // The captions break their lines where they hold a run of blanks.
    auto header = [&](const QString& caption, int x, int y, int w, int h, bool breakLines = true) {
        QString text = caption.trimmed();
        // Runs of two or more blanks, and a single blank right after 選, become line breaks. For
        // example, "当選 数字" becomes "当選" over "数字", and "抽選    年月日" becomes "抽選" over "年月日".
        if (breakLines) text.replace(QRegularExpression(QStringLiteral(" {2,}|(?<=選) ")), QStringLiteral("\n"));
        auto* label = new QLabel(text, panel.widget);
        label->setFont(headFont);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("border: 1px solid #2b2f45; color: #120000; background: transparent;"));
        label->setGeometry(x, y, w, h);
    };
    const int columns = three ? 8 : 7;
    for (int c = 0; c < columns; ++c) {
        const Column& col = kColumns[c];
        const int x = three ? col.x3 : col.x4, w = three ? col.w3 : col.w4;
        // The first three captions span both header rows (89 high). The prize captions start at y
        // 32, under the shared caption that spans x 192 to 577.
        if (c < 3) {
            header(QString::fromUtf8(kHeaders[c]), x, 0, w, 89);
        } else {
            header(QString::fromUtf8(kHeaders[c]), x, 32, w, 57);
        }
    }
    // This caption keeps its single blanks and stays on one line.
    header(QStringLiteral("当 選 金 額"), 192, 0, 385, 33, false);

    static const char* const kNames[8] = {"Kaisu", "TDate", "Number", "MStraight", "MBox", "MSetStraight", "MSetBox", "MMini"};
    // Rows sit at y 88 + 32r and are 33 high, so each row's border overlaps the next one's by a
    // pixel.
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Column& col = kColumns[c];
            // The callback captures the visible row, not a record; Row_Click adds the scroll value
            // to it.
            auto* cell = new CellLabel(panel.widget, [this, kind, r] { Row_Click(kind, r); });
            cell->setObjectName(QString::fromLatin1(kNames[c]) + suffix + QString::number(r));
            cell->setFont(c == 2 ? numberFont : cellFont);
            cell->setIndent(1);  // the cells are sized for their longest texts: no wider margin
            // Only the top row's date cell is left-aligned; every other cell takes its column's
            // alignment.
            cell->setAlignment(c == 1 && r == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : col.align);
            cell->setGeometry(three ? col.x3 : col.x4, 88 + 32 * r, three ? col.w3 : col.w4, 33);
            cell->setStyleSheet(CellStyle(false));
            panel.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = cell;
        }
    }
}

// Scales the geometry of every label except the background picture by the given factors, gives the
// labels a 14-point font, and moves the title, switch, logo, buttons and scroll bar to their
// compact places.
void TousenDsp3::ApplyCompactVariant(double scaleX, double scaleY) {
    for (Panel* panel : {&panel3_, &panel4_}) {
        panel->widget->setGeometry(24, 112, 577, 252);
        for (QLabel* label : panel->widget->findChildren<QLabel*>()) {
            if (label->objectName().startsWith(QStringLiteral("BackImage"))) continue;
            QFont font = label->font();
            font.setPixelSize(PointPixels(14));
            label->setFont(font);
            const QRect g = label->geometry();
            label->setGeometry(ScalePixels(g.left(), scaleX), ScalePixels(g.top(), scaleY), ScalePixels(g.width(), scaleX),
                               ScalePixels(g.height(), scaleY));
        }
    }
    title_->move(16, 12);
    switch_->move(432, 8);
    logo_->move(472, 18);
    const char* const buttons[5] = {"AddButton", "UpdateButton", "DelButton", "PrintButton", "ReturnButton"};
    // These buttons are found by the object names given in the constructor, so the two lists of
    // names must agree.
    for (int i = 0; i < 5; ++i) findChild<QWidget*>(QString::fromLatin1(buttons[i]))->setGeometry(24 + 120 * i, 366, 116, 69);
    VScroll1->setGeometry(601, 145, 17, 217);
}

// Each time the screen is laid out, it resets to NUMBERS3. The compact variant is applied before
// DspResultInit fills the cells, so SetCellText records the 14-point size as each cell's base.
void TousenDsp3::Layout() {
    if (Shell().ScaleY != 1.0) ApplyCompactVariant(Shell().ScaleX, Shell().ScaleY);
    Shell().gameKind = kNumbers3;
    ShowGame();
    DspResultInit();
}

void TousenDsp3::ShowGame() {
    const GameKind kind = Shell().gameKind;
    panel3_.widget->setVisible(kind == kNumbers3);
    panel4_.widget->setVisible(kind != kNumbers3);
    ShowGamePictures(switch_, logo_);
}

// Reloads the current game's results, clears the selection and resets the scroll range so that the
// last page ends on the last record. For example, 12 records give a range of 0..7, and fewer than
// 5 give 0..0.
void TousenDsp3::DspResultInit() {
    ShellContext& shell = Shell();
    WarnIfUnreadable(this, {shell.tables.LoadResults(shell.folder, shell.gameKind, TableSizing::FileSize)});
    select_kaisu = -1;
    HighlightResultRow(shell.gameKind, 0, false);
    // With the signals blocked, neither setRange nor setValue calls VScroll1_Change; the explicit
    // call after them fills the rows once.
    const QSignalBlocker block(VScroll1);
    VScroll1->setRange(0, std::max(0, shell.tables.TousenCount - 5));
    VScroll1->setValue(0);
    VScroll1_Change();
    if (finder_) finder_->SetGame(shell.gameKind);
}

// Fills the five rows from the record at the scroll value. Each scroll clears the selection, so
// the callers that select a record do so after scrolling.
void TousenDsp3::VScroll1_Change() {
    const ShellContext& shell = Shell();
    const GameKind kind = shell.gameKind;
    select_kaisu = -1;
    HighlightResultRow(kind, 0, false);
    Panel& panel = PanelOf(kind);
    const int columns = kind == kNumbers3 ? 8 : 7;
    const int v = VScroll1->value();
    for (int r = 0; r < 5; ++r) {
        auto& cells = panel.cells[static_cast<std::size_t>(r)];
        const int slot = v + r;
        // Rows past the last record are blanked with a single space in each cell.
        if (shell.tables.TousenCount < slot + 1) {
            for (int c = 0; c < columns; ++c) cells[static_cast<std::size_t>(c)]->setText(QStringLiteral(" "));
            continue;
        }
        const TousenRecord& rec = shell.tables.TousenTable[static_cast<std::size_t>(slot)];
        // The prize order matches columns 3 to 7. The NUMBERS4 panel stops at column 6, so its
        // mini prize is not shown.
        const std::int32_t prizes[5] = {rec.Straight, rec.Box, rec.SetStraight, rec.SetBox, rec.Mini};
        SetCellText(cells[0], QString::number(rec.Kaisu));
        SetCellText(cells[1], ShortDate(rec.TDate));
        SetCellText(cells[2], WinningNumberText(rec.Number, kind));
        for (int c = 3; c < columns; ++c) SetCellText(cells[static_cast<std::size_t>(c)], FormatPrize(prizes[c - 3]));
    }
}

// Restyles only the cells whose stored "selected" state differs from the wanted one. A call with
// on false clears every row, whatever the row argument.
void TousenDsp3::HighlightResultRow(GameKind kind, int row, bool on) {
    Panel& panel = PanelOf(kind);
    for (int r = 0; r < 5; ++r) {
        const bool selected = on && r == row;
        for (QLabel* cell : panel.cells[static_cast<std::size_t>(r)]) {
            if (cell && cell->property("selected").toBool() != selected) {
                cell->setStyleSheet(CellStyle(selected));
                cell->setProperty("selected", selected);
            }
        }
    }
}

// The first cell's stored state stands for the whole row.
bool TousenDsp3::RowHighlighted(GameKind kind, int row) const {
    return PanelOf(kind).cells[static_cast<std::size_t>(row)][0]->property("selected").toBool();
}

QString TousenDsp3::CellText(GameKind kind, int row, int column) const {
    return PanelOf(kind).cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]->text();
}

// Toggles the selection: with the scroll value at 10, clicking row 2 selects slot 13, and clicking
// it again clears it.
void TousenDsp3::Row_Click(GameKind kind, int row) {
    const int v = VScroll1->value();
    // A blank row (an empty table, or past the last record) holds nothing to select.
    if (v + row + 1 > Shell().tables.TousenCount) return;
    if (select_kaisu == v + row + 1) {
        select_kaisu = -1;
        HighlightResultRow(kind, row, false);
    } else {
        select_kaisu = v + row + 1;
        HighlightResultRow(kind, row, true);
    }
}

// Moves the selection with a key. With 20 records, the top at 3 and nothing selected, Down selects
// slot 3 (the top row itself), and End selects slot 19, scrolls to 15 and marks row 4. Handled
// keys return true even on an empty table, so they are consumed.
bool TousenDsp3::TableKey(int key) {
    const int count = Shell().tables.TousenCount;
    const int top = VScroll1->value();
    // The selected record, or the top row's when none is selected.
    const int current = select_kaisu >= 1 && select_kaisu <= count ? select_kaisu - 1 : -1;
    int slot = 0;
    switch (key) {
        case Qt::Key_Down: slot = current < 0 ? top : current + 1; break;
        case Qt::Key_Up: slot = current < 0 ? top : current - 1; break;
        case Qt::Key_PageDown: slot = (current < 0 ? top : current) + 5; break;
        case Qt::Key_PageUp: slot = (current < 0 ? top : current) - 5; break;
        case Qt::Key_Home: slot = 0; break;
        case Qt::Key_End: slot = count - 1; break;
        default: return false;
    }
    if (count <= 0) return true;
    slot = std::clamp(slot, 0, count - 1);
    // The table scrolls just far enough to show the record, then marks it.
    if (slot < top) VScroll1->setValue(slot);
    if (slot > top + 4) VScroll1->setValue(slot - 4);
    const GameKind kind = Shell().gameKind;
    select_kaisu = slot + 1;
    HighlightResultRow(kind, slot - VScroll1->value(), true);
    return true;
}

// Selects draw n as the record in slot n - 1 and returns false outside 1..count. For example, draw
// 40 with the top at 0 scrolls to clamp(37, 0, max) and marks row 2.
bool TousenDsp3::ShowDraw(int draw) {
    if (draw < 1 || draw > Shell().tables.TousenCount) return false;
    // The draw goes to the middle row where the table can scroll so far.
    const int slot = draw - 1;
    const int top = VScroll1->value();
    if (slot < top || slot > top + 4) VScroll1->setValue(std::clamp(slot - 2, 0, VScroll1->maximum()));
    select_kaisu = draw;
    HighlightResultRow(Shell().gameKind, slot - VScroll1->value(), true);
    return true;
}

namespace {
// Room kept free beside a window the program places: for the window manager's
// frame on each side and its title bar.
constexpr int kFrameRoom = 16;
constexpr int kTitleBarRoom = 40;
}  // namespace

// The finder is created once, then reused and brought forward; it selects a draw here through
// ShowDraw.
void TousenDsp3::FindButton_Click() {
    if (!finder_) {
        finder_ = new FinderWindow(Shell().gameKind, [this](int draw) { return ShowDraw(draw); }, this);
        // Over the table's right side, but whole on the screen (room kept for the frame and a title bar).
        const QRect room = screen()->availableGeometry().adjusted(0, 0, -kFrameRoom, -kFrameRoom - kTitleBarRoom);
        QPoint at = mapToGlobal(QPoint(width() - finder_->width() / 2, 40));
        // The std::max keeps the upper bound of the clamp from falling below the lower one when
        // the finder is wider or taller than the room; in that case it sits at the room's left or
        // top edge.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - finder_->width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - finder_->height())));
        finder_->move(at);
    }
    finder_->show();
    finder_->raise();
    finder_->activateWindow();
    // The number field gets focus with its text selected, so typing replaces the previous search.
    finder_->NumberText->setFocus(Qt::OtherFocusReason);
    finder_->NumberText->selectAll();
}

// Moves past either end are clamped by the scroll bar's range.
void TousenDsp3::WheelRows(int rows) { VScroll1->setValue(VScroll1->value() + rows); }

// Draws the focus mark 5 pixels outside the panel and the scroll bar, only while the visible panel
// has focus and its mark is shown.
void TousenDsp3::paintEvent(QPaintEvent* event) {
    MainScreen::paintEvent(event);
    const Panel& panel = PanelOf(Shell().gameKind);
    // The cast relies on BuildPanel creating every panel widget as a ResultsPanel.
    if (!panel.widget->hasFocus() || !static_cast<const ResultsPanel*>(panel.widget)->markShown_) return;
    // Round the table and its scroll bar, just outside them.
    QPainter painter(this);
    const QRect around = panel.widget->geometry().united(VScroll1->geometry()).adjusted(-5, -5, 5, 5);
    DrawFocusMark(painter, around);
}

// Switches to the other game and reloads, so the scroll position and selection start over.
void TousenDsp3::NumbersKindChange_Click() {
    PlaySoundAsync(11);
    Shell().gameKind = Shell().gameKind == kNumbers3 ? kNumbers4 : kNumbers3;
    ShowGame();
    DspResultInit();
}

// DspResultInit resets the scroll bar to 0; setValue then restores the old position, clamped if
// the table has shrunk, and the rows are refilled whether or not setValue emitted a change.
void TousenDsp3::RefreshKeepingPosition() {
    const int v = VScroll1->value();
    DspResultInit();
    VScroll1->setValue(v);
    VScroll1_Change();
}

// The results are taken before the entry dialog opens, so TellTicketResults can report only the
// draws that got a result through it. The callers pass 1 to add and 2 to update, along with the
// current selection.
void TousenDsp3::OpenEntry(int funcFlag) {
    PlaySoundAsync(13);
    setCursor(Qt::WaitCursor);
    const ResultsBefore before{{Shell().gameKind, ResultsNow(Shell().gameKind)}};
    TousenSet entry(Shell().gameKind, funcFlag, select_kaisu, this);
    unsetCursor();
    entry.exec();
    // The table is refreshed before the message, so it already shows the new results behind it.
    RefreshKeepingPosition();
    TellTicketResults(this, before);
}

void TousenDsp3::AddButton_Click() { OpenEntry(1); }

// A selection on a blank row past the last record refers to no record: it is
// refused like no selection at all.
static bool SelectsARecord(int selected) { return selected >= 1 && selected <= Shell().tables.TousenCount; }

void TousenDsp3::UpdateButton_Click() {
    if (!SelectsARecord(select_kaisu)) {
        Shell().dialogs->Beep();
        Shell().dialogs->Warn(this, SelectFirstText());
        return;
    }
    OpenEntry(2);
}

// Deletes the selected record after asking. The table is reloaded whatever the outcome, so a file
// changed by another program is read again, as the message says.
void TousenDsp3::DelButton_Click() {
    ShellContext& shell = Shell();
    if (!SelectsARecord(select_kaisu)) {
        shell.dialogs->Beep();
        shell.dialogs->Warn(this, SelectFirstText());
        return;
    }
    // The wait cursor is set before the question, and both paths unset it.
    setCursor(Qt::WaitCursor);
    PlaySoundAsync(13);
    if (!shell.dialogs->AskYesNo(this, QStringLiteral("削除してよろしいですか？"))) {
        unsetCursor();
        return;
    }
    const std::error_code error = ClearResult(shell.folder, shell.gameKind, shell.tables, select_kaisu);
    unsetCursor();
    if (error == ChangedSinceLoaded()) {
        shell.dialogs->Beep();
        shell.dialogs->Warn(this, QStringLiteral("データファイルが他のプログラムによって変更されていたため、削除しませんでした。\n"
                                                 "最新の内容を読み込み直します。"));
    } else if (error == FolderInUse()) {
        shell.dialogs->Warn(this, QStringLiteral("削除できませんでした。\n%1").arg(FolderInUseText()));
    } else if (error) {
        shell.dialogs->Warn(this, QStringLiteral("削除できませんでした。\n%1").arg(QString::fromStdString(error.message())));
    }
    RefreshKeepingPosition();
}

// Printing runs only when the shell provides a print hook; otherwise the button only plays its
// sound.
void TousenDsp3::PrintButton_Click() {
    PlaySoundAsync(13);
    if (Shell().runResultsPrint) Shell().runResultsPrint(this);
}

void TousenDsp3::ReturnButton_Click() { ReturnToMenu(); }

// Puts the screen into each state to be captured (the latest rows with one selected, the entry
// dialog, the finder, the number check, a ticket book and an import preview) and calls shoot with
// a name and either nullptr or the window to capture.
void TousenDsp3::RenderStates(const Shooter& shoot) {
    // The latest draws of each game with one row selected, and the entry screen.
    for (const GameKind game : {kNumbers3, kNumbers4}) {
        // The game is switched through the button handler, so the panel, logo and tables follow
        // it.
        if (Shell().gameKind != game) NumbersKindChange_Click();
        VScroll1->setValue(VScroll1->maximum());
        // With the table scrolled to its end, row 2 is the third of the last five records.
        Row_Click(game, 2);
        const QString name = game == kNumbers3 ? QStringLiteral("numbers3") : QStringLiteral("numbers4");
        shoot(name, nullptr);
        TousenSet entry(game, 2, select_kaisu, this);
        entry.show();
        shoot(name + QStringLiteral("-entry"), &entry);
    }
    // The finder over the table, each game: a recent draw's number in any order
    // (NUMBERS3) and by two of its places (NUMBERS4), its latest hit shown.
    for (const GameKind game : {kNumbers3, kNumbers4}) {
        if (Shell().gameKind != game) NumbersKindChange_Click();
        FindButton_Click();
        const LotteryTables& tables = Shell().tables;
        const TousenRecord& recent = tables.TousenTable[static_cast<std::size_t>(std::max(0, tables.TousenCount - 3))];
        QString number = WinningNumberText(std::max<int>(0, recent.Number), game);
        finder_->BoxCheck->setChecked(game == kNumbers3);
        // In a four-character number such as 1357, the second and fourth places become '*', giving
        // 1*5*.
        if (game != kNumbers3) number[1] = number[3] = QLatin1Char('*');
        finder_->NumberText->setText(number);
        finder_->Search();
        finder_->GoToHit();
        // Pending repaints run before the table and the finder are grabbed.
        QApplication::processEvents();
        // The table with the window over its right-hand side, as on a desktop.
        const QPixmap table = grab(), window = finder_->grab();
        const QSize tableSize = table.deviceIndependentSize().toSize(), windowSize = window.deviceIndependentSize().toSize();
        const QPoint at(width() - 280, 36);
        // The canvas is large enough for the table and for the finder placed at the offset, plus 8
        // pixels for its 5-pixel shadow.
        QPixmap canvas(std::max(tableSize.width(), at.x() + windowSize.width() + 8),
                       std::max(tableSize.height(), at.y() + windowSize.height() + 8));
        canvas.fill(QColor(0xD8, 0xDC, 0xE6));
        {
            QPainter painter(&canvas);
            painter.drawPixmap(0, 0, table);
            painter.fillRect(QRect(at + QPoint(5, 5), windowSize), QColor(0, 0, 0, 70));
            painter.drawPixmap(at, window);
            painter.setPen(QColor(0x2B, 0x31, 0x50));
            painter.drawRect(QRect(at, windowSize).adjusted(-1, -1, 0, 0));
        }
        QLabel picture;
        picture.setPixmap(canvas);
        picture.resize(canvas.size());
        shoot(game == kNumbers3 ? QStringLiteral("numbers3-finder") : QStringLiteral("numbers4-finder"), &picture);
        finder_->hide();
    }

    // The number check on a few numbers of the latest draws.
    NumberCheckDialog check(Shell().gameKind, this);
    const TousenRecord& latest = Shell().tables.TousenTable[static_cast<std::size_t>(std::max(0, Shell().tables.TousenCount - 1))];
    // The latest number is zero-padded to four digits, so 123 becomes 0123, and two fixed numbers
    // follow it.
    check.NumbersText->setText(QStringLiteral("%1, 1234, 7777").arg(std::max<int>(0, latest.Number), 4, 10, QLatin1Char('0')));
    // The check starts 500 draws back, but never before draw 1.
    check.FirstDraw->setValue(std::max(1, Shell().tables.TousenCount - 500));
    check.show();
    check.Check();
    shoot(QStringLiteral("numbers4-check"), &check);

    // The ticket book with a few tickets of the latest draws (shown, never
    // written into the folder): wins, misses, a run and draws still to come.
    {
        TicketBookWindow tickets(Shell().gameKind, this);
        TicketBook shown;
        const int count = Shell().tables.TousenCount;
        const auto winning = [&](int back) {
            // The winning number of the draw `back` draws before the last, not earlier than draw
            // 1.
            const int draw = std::max(1, count - back);
            return std::max<int>(0, Shell().tables.TousenTable[static_cast<std::size_t>(draw) - 1].Number);
        };
        const GameKind game = Shell().gameKind;
        const int digits = winning(0);
        // The tickets are a straight on the latest number, a set on the previous draw's number, a
        // box whose span runs two draws past the last result (so some of its draws are still to
        // come), and a NUMBERS3 ticket whatever the current game is.
        shown.Add({0, game, std::max(1, count), std::max(1, count), digits, TicketType::Straight, 1});
        shown.Add({0, game, std::max(1, count - 1), std::max(1, count - 1), winning(1), TicketType::Set, 2});
        shown.Add({0, game, std::max(1, count - 2), count + 2, IsNumbers3(game) ? 135 : 1357, TicketType::Box, 1});
        shown.Add({0, kNumbers3, std::max(1, count - 3), std::max(1, count - 3), 246, TicketType::Straight, 3});
        tickets.ShowBook(shown);
        tickets.show();
        shoot(QStringLiteral("ticket-book"), &tickets);
    }

    // The import window previewing text as copied from a results page: the
    // first draws again, one of them different, and a line it refuses.
    LotteryTables tables;
    tables.LoadResults(Shell().folder, Shell().gameKind, TableSizing::FileSize);
    // The results are exported as CSV and split into lines; the first line and up to four more are
    // pasted into the preview.
    const QStringList lines = QString::fromStdString(ExportCsv(Shell().gameKind, tables)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList pasted{lines.front()};
    for (qsizetype i = 1; i < std::min<qsizetype>(5, lines.size()); ++i) pasted << lines[i];
    // When at least two lines after the first were pasted, the third field of the first of them is
    // replaced by "1234" cut to the game's digit count, which gives "234" for a three-digit game.
    if (pasted.size() > 2) {
        QStringList fields = pasted[1].split(QLatin1Char(','));
        fields[2] = QStringLiteral("1234").right(DigitCount(Shell().gameKind));
        pasted[1] = fields.join(QLatin1Char(','));
    }
    pasted << QStringLiteral("99999,2026/12/30,12");
    ImportWindow import(Shell().gameKind, this);
    import.SourceText->setPlainText(pasted.join(QLatin1Char('\n')));
    import.UpdatePreview();
    import.show();
    // The import window previews the pasted text without the results being imported.
    shoot(QStringLiteral("numbers4-import"), &import);
}

}  // namespace digitrove

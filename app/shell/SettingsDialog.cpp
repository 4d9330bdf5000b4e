/*
 * Builds the settings window in code: the server address field with its note, the sounds checkbox
 * and OK and Cancel, in a vertical layout of fixed size centred over the parent. Values are loaded
 * when it is built; OkButton_Click loads the stored settings again, checks the address, overwrites
 * only this window's fields and saves, and updates Shell().soundsOn only after a successful save.
 * The gear picture of the menu's settings button is also drawn here, at the display's pixel ratio.
 */
#include "SettingsDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "Dialogs.h"
#include "ScreenFitting.h"
#include "ShellContext.h"
#include "UserSettings.h"
#include "WindowLook.h"
#include "art/Artwork.h"

namespace digitrove {

SettingsDialog::SettingsDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(QStringLiteral("設定"));
    setModal(true);

    // Read only to fill the controls; OkButton_Click loads again, so other stored settings are
    // kept as they are on disk.
    const UserSettings settings = LoadUserSettings();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    auto* serverLabel = new QLabel(QStringLiteral("ダウンロードサーバーのアドレス"), this);
    layout->addWidget(serverLabel);
    ServerText = new QLineEdit(settings.server, this);
    ServerText->setObjectName(QStringLiteral("ServerText"));
    ServerText->setPlaceholderText(QStringLiteral("例: http://192.168.1.10:8123/trovedata/"));
    ServerText->setMinimumWidth(400);
    serverLabel->setBuddy(ServerText);
    layout->addWidget(ServerText);
    ServerNote =
        new QLabel(QStringLiteral("環境変数 TROVEDOWN_URL の指定が優先されています。"), this);
    ServerNote->setObjectName(QStringLiteral("ServerNote"));
    layout->addWidget(ServerNote);
    // The user's own TROVEDOWN_URL wins: the configured address cannot change anything then.
    const bool urlFromUser = UserSetDownloadUrl();
    // With the field disabled, OkButton_Click leaves the stored server untouched.
    ServerText->setEnabled(!urlFromUser);
    ServerNote->setVisible(urlFromUser);
    layout->addSpacing(8);
    SoundsCheck = new QCheckBox(QStringLiteral("効果音を鳴らす"), this);
    SoundsCheck->setObjectName(QStringLiteral("SoundsCheck"));
    SoundsCheck->setChecked(settings.sounds);
    layout->addWidget(SoundsCheck);
    layout->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);  // Enter
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Enter then goes to OK even while Cancel has focus.
    CancelButton->setAutoDefault(false);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &SettingsDialog::OkButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);  // Escape as well

    setTabOrder(ServerText, SoundsCheck);
    setTabOrder(SoundsCheck, OkButton);
    setTabOrder(OkButton, CancelButton);
    ApplyWindowLook(this, QStringLiteral("設定"), QStringLiteral("SETTINGS"), -1);
    // The fixed constraint keeps the window at the layout's size; adjustSize applies it now, so
    // the centring below uses the final size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (parent) {
        const QRect p = parent->geometry();
        move(p.left() + (p.width() - width()) / 2, p.top() + (p.height() - height()) / 2);
    }
    (ServerText->isEnabled() ? static_cast<QWidget*>(ServerText) : SoundsCheck)->setFocus();
}

void SettingsDialog::OkButton_Click() {
    UserSettings settings = LoadUserSettings();
    if (ServerText->isEnabled()) {
        // An empty address is accepted and stored empty; anything else must pass IsServerAddress.
        const QString server = ServerText->text().trimmed();
        if (!server.isEmpty() && !IsServerAddress(server)) {
            Shell().dialogs->Beep();
            Shell().dialogs->Warn(
                this, QStringLiteral("サーバーのアドレスが正しくありません。\n"
                                     "http:// か https:// で始まるアドレスを入力してください。"));
            ServerText->setFocus();
            ServerText->selectAll();
            // The window stays open with the text selected, and nothing is saved.
            return;
        }
        settings.server = server;
    }
    settings.sounds = SoundsCheck->isChecked();
    if (!SaveUserSettings(settings)) {
        Shell().dialogs->Warn(this, QStringLiteral("設定を保存できませんでした。"));
        // The window stays open and soundsOn keeps its old value.
        return;
    }
    Shell().soundsOn = settings.sounds;
    accept();
}

bool SettingsDialog::Run(QWidget* parent) {
    SettingsDialog dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

QImage SettingsButtonPicture(int size) {
    const double ratio = art::PixelRatio();
    // The image holds device pixels and carries the ratio: size 24 at ratio 2 makes 48 × 48 pixels
    // covering 24; the scale below maps the 24-unit drawing onto `size`.
    const int pixels = static_cast<int>(std::lround(size * ratio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    // A gear of eight teeth with a hole, in the slate of the program's quiet buttons.
    QPainterPath gear;
    const QPointF centre(12, 12);
    // Sixteen arcs of π/8 each, even ones at radius 10.5 (eight teeth) and odd ones at 8.0 (the
    // gaps); the jump in radius between arcs draws the tooth sides. Example: i = 0 spans −π/16 to
    // π/16 at 10.5.
    for (int i = 0; i < 16; ++i) {
        const double angle = (i - 0.5) * M_PI / 8;
        const double next = (i + 0.5) * M_PI / 8;
        const double r = i % 2 == 0 ? 10.5 : 8.0;
        const QPointF a = centre + QPointF(std::cos(angle) * r, std::sin(angle) * r);
        const QPointF b = centre + QPointF(std::cos(next) * r, std::sin(next) * r);
        if (i == 0) {
            gear.moveTo(a);
        } else {
            gear.lineTo(a);
        }
        gear.lineTo(b);
    }
    gear.closeSubpath();
    gear.addEllipse(centre, 3.5, 3.5);
    // With odd-even filling, the inner circle is left as a hole.
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.2));
    p.setBrush(QColor(84, 96, 112));
    p.drawPath(gear);
    return image;
}

}  // namespace digitrove

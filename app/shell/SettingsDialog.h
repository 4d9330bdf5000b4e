#pragma once

#include <QDialog>
#include <QImage>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace digitrove {

// The settings window: the download server's address and the sound cues,
// read from and saved to the user's settings (UserSettings).
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    QLineEdit* ServerText = nullptr;
    QLabel* ServerNote = nullptr;  // shown when TROVEDOWN_URL is in force
    QCheckBox* SoundsCheck = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Checks the address, saves both settings and closes; a wrong address is
    // told and nothing is saved.
    void OkButton_Click();

    // Opens the window modally over `parent`; true when the settings were saved.
    static bool Run(QWidget* parent);
};

// The menu's small settings button, drawn: a gear, `size` pixels square.
QImage SettingsButtonPicture(int size);

}  // namespace digitrove

#pragma once
// The preferences dialog: the one place where the user edits the settings
// while the program runs.  Three pages: "Allgemein" (editor options, game
// folder, switches), "Syntax Highlight" (the profile editor) and
// "Werkzeuge" (the ten tool slots).  It edits a copy of the preferences'
// part of the settings record (TPrefsSettings); "Übernehmen" and "OK" write
// the copy back and apply it to the highlighter, the tools menu and every
// open page through its host.  Nothing here writes "Pendrake.ini"; the
// profile editor writes profile files.

#include "language/ColourProfiles.h"
#include "prefs/ProfileArrays.h"
#include "prefs/ToolSlots.h"

#include <QDialog>
#include <QFont>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class PrefsHost;
class TColorButton;
class THotKeyEdit;
struct TPrefsSettings;

class TPrefsscreen : public QDialog
{
    Q_OBJECT
public:
    explicit TPrefsscreen(QWidget *parent = nullptr);
    ~TPrefsscreen() override;

    // The program around the dialog; set once at start, before it is
    // opened.  The two shortcut edits take the settings' shortcut texts
    // then; opening the dialog does not refill them, so they keep the
    // user's last edit, applied or not.
    void setHost(PrefsHost *host);
    PrefsHost *host() const { return host_; }

    // Fills the dialog from the settings and the highlighter and shows it
    // modally (the main window's "Einstellungen" command).
    int Open();
    // The filling alone, in its fixed order.
    void Fill();

    // --- the window ----------------------------------------------------------
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabAllgemein = nullptr;       // "Allgemein"
    QWidget *TabSyntax = nullptr;          // "Syntax Highlight"
    QWidget *TabWerkzeuge = nullptr;       // "Werkzeuge"
    QLabel *Label6 = nullptr;              // status ("Profil gespeichert.")
    QPushButton *OKButton = nullptr;
    QPushButton *ApplyButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QAction *SetVariablen = nullptr;

    // --- "Allgemein" -----------------------------------------------------------
    QGroupBox *GroupBox1 = nullptr;        // "Editor Einstellungen"
    QPushButton *FontWahl = nullptr;
    QLabel *Label25 = nullptr;             // "Name,Größe"
    QFont FontDialog1;                     // the font dialog's font
    QComboBox *ComboBox2 = nullptr;        // caret shape
    THotKeyEdit *JvHotKeyEx1 = nullptr;    // auto-completion shortcut
    THotKeyEdit *JvHotKeyEx2 = nullptr;    // all-in-one shortcut
    QLineEdit *JvDirectoryEdit1 = nullptr; // game folder
    QToolButton *JvDirectoryEdit1Button = nullptr;
    QSpinBox *SpinEdit1 = nullptr;         // "Undo Puffer", disabled
    QCheckBox *CheckBox7 = nullptr;        // "Zeilennummern"
    TColorButton *JvColorButton3 = nullptr; // background
    TColorButton *TextColor = nullptr;
    QCheckBox *CheckBox9 = nullptr;        // active line
    TColorButton *JvColorButton4 = nullptr; // active line colour
    QSpinBox *SpinEdit2 = nullptr;         // tab width
    QCheckBox *CheckBox8 = nullptr;        // "Code Explorer"
    QCheckBox *CheckBox11 = nullptr;       // auto-save at exit
    QCheckBox *CheckBox12 = nullptr;       // backup
    QCheckBox *CheckBox10 = nullptr;       // ask before exit

    // --- "Syntax Highlight": the profile editor ------------------------------
    TProfileArrays Arrays;                 // the eight arrays
    QListWidget *ListBox1 = nullptr;       // keyword groups
    QListWidget *ListBox2 = nullptr;       // sample
    QListWidget *ListBox3 = nullptr;       // ranges
    QLabel *Label2 = nullptr;
    TColorButton *JvColorButton1 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr;
    QLabel *Label4 = nullptr;
    TColorButton *JvColorButton2 = nullptr;
    QCheckBox *CheckBox4 = nullptr, *CheckBox5 = nullptr, *CheckBox6 = nullptr;
    QPushButton *BitBtn1 = nullptr;        // "Speichern als..."
    QPushButton *BitBtn2 = nullptr;        // "Speichern"
    QLabel *Label21 = nullptr;             // "Highlight Profile"
    QComboBox *ComboBox1 = nullptr;        // the profile box
    QProgressBar *JvSpecialProgress1 = nullptr;
    QFrame *Panel3 = nullptr;              // the name panel
    QLineEdit *LabeledEdit1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;   // "Weiter"
    QPushButton *SpeedButton1 = nullptr;   // "Abbrechen"
    QTimer *Timer1 = nullptr;              // clears Label6 after 5 s

    // --- "Werkzeuge": the tool slots --------------------------------------------
    TToolSlotGrid SG1;                     // the working copy
    QListWidget *ListBox4 = nullptr;       // "Tools Menü"
    QLineEdit *Edit1 = nullptr;            // "Menü Name"
    QLineEdit *JvFilenameEdit1 = nullptr;  // "Befehlszeile"
    QToolButton *JvFilenameEdit1Button = nullptr;
    QLineEdit *Edit2 = nullptr;            // "Arbeitsverzeichnis"
    QLineEdit *Edit3 = nullptr;            // "Parameter"
    QLabel *Image1 = nullptr;              // the program's icon
    QLabel *DefaultImage = nullptr;        // hidden; icon of programs without one
    QAction *EintragLschen1 = nullptr;     // "Eintrag Löschen"

    // --- handlers ----------------------------------------------------------------
    void ApplyButtonClick();
    void OKButtonClick();
    void CancelButtonClick();
    void FontWahlClick();
    void SetVariablenExecute();
    void CheckBox7Click();
    void CheckBox9Click();
    void JvDirectoryEdit1Browse();

    void ListBox1Click();
    void ListBox3Click();
    void KeywordFlagClick(QCheckBox *box);   // CheckBox1..3
    void RangeFlagClick(QCheckBox *box);     // CheckBox4..6
    void JvColorButton1Change();
    void JvColorButton2Change();
    void ComboBox1Change();
    void BitBtn1Click();
    void SpeedButton2Click();
    void SpeedButton1Click();
    void BitBtn2Click();
    enum class SaveResult { Refused, Failed, Saved };
    // Writes the arrays as profile `number` named `name`.  Refused: a name
    // of fewer than 4 characters (the warning was shown, nothing written);
    // Failed: the file could not be written (the error was shown).
    SaveResult SaveProfile(const QString &name, int number);
    void Timer1Timer();

    void RefreshToolList(int index);
    void ListBox4Click();
    void JvFilenameEdit1Browse();
    void JvFilenameEdit1AfterDialog(const QString &fileName);
    void EintragLschen1Click();

    // The folder profiles are read from and written to.
    QString ProfileFolderInUse() const;

protected:
    void showEvent(QShowEvent *e) override;   // FormShow
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void reject() override;

private:
    void buildGeneralPage();
    void buildSyntaxPage();
    void buildToolsPage();
    void fillProfileEditor();
    void showProfileBoxState();
    void centrePanel3();
    void storeToolFields();
    void keyReleased(QObject *o);

    PrefsHost *host_ = nullptr;
    // The profile box's list: the host's language service's, or an empty
    // one of the dialog's own while it has no host.
    const TProfileBoxState &profileBox() const;
    void setProfileBox(const TProfileBoxState &box);
    TProfileBoxState noHostProfiles_;
    std::unique_ptr<TPrefsSettings> edit_;   // the copy the dialog edits
};

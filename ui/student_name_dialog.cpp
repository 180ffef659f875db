/*
 * Asks for a name in a modal dialog and returns it trimmed, or nothing when the dialog is
 * dismissed. The start button leads to accept(), which puts the trimmed text to NameRefusal and
 * closes the dialog only when no reason comes back. Otherwise the reason is shown and the field
 * waits for another try.
 */
#include "student_name_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "alert_line.h"
#include "desktop_placement.h"
#include "fonts.h"
#include "readable_colours.h"

namespace testron::ui {

namespace {

constexpr int DialogWidth = 360;

// Goes by code points, not UTF-16 units, so a letter stored as a surrogate pair still counts.
bool HasLetter(const QString& text) {
    const QList<uint> characters = text.toUcs4();
    return std::any_of(characters.begin(), characters.end(),
                       [](uint c) { return QChar::isLetter(c); });
}

// C0 and C1 controls and DEL, and the line and paragraph separators, which end a line
// as a line break does.
bool HasControl(const QString& text) {
    const QList<uint> characters = text.toUcs4();
    return std::any_of(characters.begin(), characters.end(), [](uint c) {
        const QChar::Category category = QChar::category(c);
        return category == QChar::Other_Control || category == QChar::Separator_Line ||
               category == QChar::Separator_Paragraph;
    });
}

QLabel* Line(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// Controls are looked for first, so "1", a tab and "2" together are refused for the tab, while
// "12" is refused for having no letter. An empty name has no letter either and gets the second
// reason.
std::optional<QString> NameRefusal(const QString& name) {
    if (HasControl(name)) {
        return QStringLiteral("В имени есть служебные символы: введите фамилию и имя буквами.");
    }
    if (!HasLetter(name)) {
        return QStringLiteral("Без имени тест не начнётся: введите фамилию и имя.");
    }
    return std::nullopt;
}

StudentNameDialog::StudentNameDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("StudentNameDialog"));
    setWindowTitle(QStringLiteral("Тестрон"));
    setFont(DesignFont(13));
    setFixedWidth(DialogWidth);

    QLabel* prompt = Line(QStringLiteral("Введите фамилию и имя:"), this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("StudentName"));
    name_->setMaxLength(MaxNameLength);
    name_->setAccessibleName(QStringLiteral("Фамилия и имя"));
    prompt->setBuddy(name_);
    refusal_ = new AlertLine(this);
    refusal_->setObjectName(QStringLiteral("Refusal"));
    const QColor refusalColour =
        ReadableOn(QColor(0xb0, 0x00, 0x20), palette().color(QPalette::Window));
    refusal_->setStyleSheet(QStringLiteral("color: %1;").arg(refusalColour.name()));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* start =
        buttons->addButton(QStringLiteral("Начать тест"), QDialogButtonBox::AcceptRole);
    start->setObjectName(QStringLiteral("Start"));
    // Enter in the name field presses the default button, so the keyboard alone is enough.
    start->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &StudentNameDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(name_);
    layout->addWidget(refusal_);
    layout->addWidget(buttons);
    name_->setFocus();
}

QString StudentNameDialog::Name() const {
    return name_->text().trimmed();
}

void StudentNameDialog::accept() {
    const std::optional<QString> refusal = NameRefusal(Name());
    // Only this path ends exec() with Accepted, so a name read after that has passed NameRefusal.
    if (!refusal) {
        QDialog::accept();
        return;
    }
    // The student types on where they were. A screen reader announces the reason as the
    // alert appears, and finds it again as the field's description.
    name_->setAccessibleDescription(*refusal);
    refusal_->Raise(*refusal);
    name_->setFocus();
}

std::optional<QString> AskStudentName() {
    StudentNameDialog dialog;
    // Sized before it is placed, so that the centring works with the dialog's final size.
    dialog.adjustSize();
    CentreOnDesktop(dialog);
    dialog.activateWindow();
    // Escape and the close button reject the dialog without going through accept(), so no name is
    // checked or returned.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Name();
}

}  // namespace testron::ui

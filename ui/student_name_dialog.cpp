#include "student_name_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop_placement.h"
#include "fonts.h"

namespace testron::ui {

namespace {

constexpr int DialogWidth = 360;

QLabel* Line(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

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
    refusal_ = Line(QStringLiteral("Без имени тест не начнётся: введите фамилию и имя."), this);
    refusal_->setObjectName(QStringLiteral("Refusal"));
    refusal_->setStyleSheet(QStringLiteral("color: #b00020;"));
    refusal_->hide();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* start =
        buttons->addButton(QStringLiteral("Начать тест"), QDialogButtonBox::AcceptRole);
    start->setObjectName(QStringLiteral("Start"));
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
    if (Name().isEmpty()) {
        refusal_->show();
        name_->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<QString> AskStudentName() {
    StudentNameDialog dialog;
    dialog.adjustSize();
    CentreOnDesktop(dialog);
    dialog.activateWindow();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Name();
}

}  // namespace testron::ui

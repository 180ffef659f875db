/*
 * Shows where the grading by a fixed key stands, as a text with buttons beside it. Each Show
 * method sets the text, whether a folder can be chosen and which buttons are visible, so none
 * depends on the state shown before it. The bar grades nothing itself: clicks go out as signals,
 * and the owner answers by calling the Show method that fits.
 */
#include "key_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace testron::teacher {

KeyBar::KeyBar(QWidget* parent)
    : QWidget(parent),
      choose_(new QPushButton(QStringLiteral("Проверить по &исправленному ключу…"))),
      state_(new QLabel),
      apply_(new QPushButton(QStringLiteral("При&менить"))),
      drop_(new QPushButton) {
    choose_->setObjectName(QStringLiteral("chooseKey"));
    // The button's text carries a shortcut mark and an ellipsis; the name for screen readers goes
    // without them.
    choose_->setAccessibleName(QStringLiteral("Проверить по исправленному ключу"));
    state_->setObjectName(QStringLiteral("keyState"));
    state_->setWordWrap(true);
    // Plain text, so that a folder name with characters like < is shown as it is and not taken for
    // markup.
    state_->setTextFormat(Qt::PlainText);
    state_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    state_->setFocusPolicy(Qt::StrongFocus);
    apply_->setObjectName(QStringLiteral("applyKey"));
    apply_->setAccessibleName(QStringLiteral("Применить исправленный ключ"));
    drop_->setObjectName(QStringLiteral("dropKey"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(choose_, 0, Qt::AlignTop);
    row->addWidget(state_, 1);
    row->addWidget(apply_, 0, Qt::AlignTop);
    row->addWidget(drop_, 0, Qt::AlignTop);
    connect(choose_, &QPushButton::clicked, this, &KeyBar::ChooseWanted);
    connect(apply_, &QPushButton::clicked, this, &KeyBar::ApplyWanted);
    connect(drop_, &QPushButton::clicked, this, &KeyBar::DropWanted);
    // The drop button has no text yet; ShowPreview and ShowApplied each set it before showing the
    // button, since it means something different in each.
    ShowRecordsKeys();
}

void KeyBar::Say(const QString& text) {
    state_->setText(text);
    state_->setAccessibleName(text);
}

QString KeyBar::Text() const {
    return state_->text();
}

void KeyBar::ShowRecordsKeys() {
    Say(
        QStringLiteral("Ответы проверены по ключам, с которыми писали тест. Если ключ в "
                       "файле вопросов исправлен после урока, выберите папку теста: окно "
                       "покажет, у скольких запусков изменится счёт."));
    choose_->setEnabled(true);
    apply_->hide();
    drop_->hide();
}

void KeyBar::ShowReading(const QString& folder) {
    Say(QStringLiteral("Чтение ключей папки «%1»…").arg(folder));
    // No other folder can be chosen during the reading. Each of the other Show methods enables the
    // button again, so one of them must follow, also when the reading fails.
    choose_->setEnabled(false);
    apply_->hide();
    drop_->hide();
}

void KeyBar::ShowPreview(const QString& what) {
    Say(what + QStringLiteral(" Записи не изменятся: окно только покажет запуски, проверенные "
                              "заново."));
    choose_->setEnabled(true);
    apply_->show();
    drop_->setText(QStringLiteral("&Не применять"));
    drop_->setAccessibleName(QStringLiteral("Не применять исправленный ключ"));
    drop_->show();
}

void KeyBar::ShowApplied(const QString& what) {
    Say(what + QStringLiteral(" Записи не изменены."));
    choose_->setEnabled(true);
    apply_->hide();
    drop_->setText(QStringLiteral("Вернуть ключи &записей"));
    drop_->setAccessibleName(QStringLiteral("Вернуть ключи записей"));
    drop_->show();
}

void KeyBar::ShowRefused(const QString& why) {
    Say(why);
    choose_->setEnabled(true);
    apply_->hide();
    drop_->hide();
}

}  // namespace testron::teacher

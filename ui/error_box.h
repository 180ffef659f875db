#pragma once
// The standard error box: the one way a failure reaches the user. Its text and caption
// follow fixed rules, kept here as pure functions so they can be checked without a screen.

#include <QString>

#include <string>

namespace testron::ui {

// The box's text: the message, with a full stop added when the message is not empty and
// its last character, taken as a Windows-1251 byte, lies above "." (0x2E). Letters of
// either alphabet and digits get one; ".", "!", ")", ",", "-" and " " do not. Every
// non-ASCII character is above "." in that code page, so UTF-8 needs no conversion.
QString ErrorBoxText(const std::string& messageUtf8);

// The application title, made from the executable's path: the name after the last "/",
// cut before its first ".", every character after the first lower-cased.
// "/opt/TRAINER.EXE" gives "Trainer", "quiz.setup.exe" gives "quiz".
QString ApplicationTitle(const QString& executablePath);

// A modal box over the whole program: error icon, `text` (never read as markup) and one
// OK button. Returns once OK is pressed; the event loop runs meanwhile, so timers tick.
void ShowStandardErrorBox(const QString& caption, const QString& text);

}  // namespace testron::ui

#include "stored_forms.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <optional>
#include <stdexcept>

#include "fonts.h"
#include "splash_window.h"
#include "ui_test_window.h"

// The forms' text is compiled into this static library; nothing else would pull it in.
static void LoadStoredFormTexts() {
    Q_INIT_RESOURCE(stored_forms);
}

namespace testron::ui {
namespace {

const QString TestWindowFormText = QStringLiteral(":/forms/test_window.ui");
const QString SplashFormText = QStringLiteral(":/forms/splash_window.ui");

// Inside <property name="geometry">: the width of its <rect>.
std::optional<int> RectWidth(QXmlStreamReader& form) {
    if (!form.readNextStartElement() || form.name() != u"rect") return std::nullopt;
    while (form.readNextStartElement()) {
        if (form.name() == u"width") {
            bool isNumber = false;
            const int width = form.readElementText().toInt(&isNumber);
            return isNumber ? std::optional<int>(width) : std::nullopt;
        }
        form.skipCurrentElement();
    }
    return std::nullopt;
}

// Inside a control's <widget>: the width among its own properties, not those of the
// controls it holds.
std::optional<int> GeometryWidth(QXmlStreamReader& form) {
    while (form.readNextStartElement()) {
        if (form.name() == u"property" &&
            form.attributes().value(QLatin1String("name")) == u"geometry") {
            return RectWidth(form);
        }
        form.skipCurrentElement();
    }
    return std::nullopt;
}

// The widths the stored form gives the controls `objectNames`, as uic builds them, in
// one pass over the form's text.
QList<int> StoredWidths(const QString& formText, const QStringList& objectNames) {
    LoadStoredFormTexts();
    QList<int> widths(objectNames.size(), -1);
    qsizetype found = 0;
    QFile file(formText);
    if (file.open(QIODevice::ReadOnly)) {
        QXmlStreamReader form(file.readAll());
        while (found < objectNames.size() && form.readNext() != QXmlStreamReader::Invalid &&
               !form.atEnd()) {
            if (!form.isStartElement() || form.name() != u"widget") continue;
            const qsizetype n = objectNames.indexOf(form.attributes().value(QLatin1String("name")));
            if (n < 0 || widths[n] >= 0) continue;
            widths[n] = GeometryWidth(form).value_or(-1);
            if (widths[n] < 0) break;
            ++found;
        }
    }
    // The forms are compiled in: a missing width is a fault of the build, never of input.
    if (found < objectNames.size()) {
        throw std::logic_error(QStringLiteral("the stored form %1 gives no width to one of %2")
                                   .arg(formText, objectNames.join(QLatin1Char(' ')))
                                   .toStdString());
    }
    return widths;
}

}  // namespace

std::unique_ptr<QWidget> BareTestWindowForm() {
    auto window = std::make_unique<QWidget>();
    ::Ui::TestWindowForm().setupUi(window.get());
    return window;
}

ReaderBoxes StoredReaderBoxes() {
    // RichEdit1 and Label1 are the controls' object names in the forms.
    const QList<int> testWindow = StoredWidths(TestWindowFormText, {QStringLiteral("RichEdit1")});
    const QList<int> splash =
        StoredWidths(SplashFormText, {QStringLiteral("RichEdit1"), QStringLiteral("Label1")});
    return {testWindow[0], splash[0], splash[1]};
}

QFont SplashTitleFont() {
    return DesignFont(SplashWindow::TitlePixels, true);
}

}  // namespace testron::ui

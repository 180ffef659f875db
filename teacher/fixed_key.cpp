/*
 * Builds a text reader from the stored test window box, the window font and a Qt measurer, and
 * reads the folder's key through it.
 */
#include "fixed_key.h"

#include "fonts.h"
#include "qt_text_measurer.h"
#include "stored_forms.h"
#include "text_lines.h"

namespace testron::teacher {

results::KeyFolder ReadFixedKey(const std::string& folder) {
    const ui::QtTextMeasurer measurer;
    TextLines reader(ui::StoredReaderBoxes().testWindowBox, ui::WindowFontSpec(), measurer);
    return results::ReadKeyFolder(folder, reader);
}

}  // namespace testron::teacher

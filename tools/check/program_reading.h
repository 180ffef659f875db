#pragma once
// The program's way of reading files, made from its own Qt layer: its font metrics, its
// window font, the widths of its windows' boxes and the splash title's font. Needs a
// QApplication; no window is shown.

#include "folder_check.h"
#include "qt_text_measurer.h"

namespace testron::check {

class ProgramReading {
  public:
    ProgramReading();
    ProgramReading(const ProgramReading&) = delete;
    ProgramReading& operator=(const ProgramReading&) = delete;

    const ReadingSetup& Setup() const { return setup_; }

  private:
    ui::QtTextMeasurer measurer_;
    ReadingSetup setup_;
};

}  // namespace testron::check

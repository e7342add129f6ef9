#include "platform/printer/printer_setup.h"

#include <QPrinterInfo>

#include "platform/printer/printer.h"

void Config_Impressora_1(const QPrinter& dialog, int step) { printer::Printer().CopySetting(dialog, step); }

std::int16_t Config_Impressora() {
  printer::PrinterObject& p = printer::Printer();
  if (p.InJob()) return 0;
  std::unique_ptr<QPrinter> choice = p.Scratch_Copy();
  if (!printer::Run_Setup_Dialog(*choice)) return 0;
  if (choice->outputFormat() == QPrinter::PdfFormat) {
    p.SetOutputFile(choice->outputFileName().isEmpty() ? p.OutputFile() : choice->outputFileName());
  } else {
    const QString chosen = choice->printerName().toUpper();
    if (chosen != p.DeviceName().toUpper()) {
      QString match;
      for (const QString& name : printer::PrinterObject::PrinterNames())
        if (name.toUpper() == chosen) match = name;  // the last match stands
      if (!match.isEmpty()) p.SetDeviceName(match);
    }
  }
  for (int step = 0; step <= 6; ++step) Config_Impressora_1(*choice, step);
  return -1;
}

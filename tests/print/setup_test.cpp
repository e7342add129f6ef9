// The printer set-up: the dialog edits a copy; confirmed choices reach the printer.

#include "fixture.h"
#include "platform/printer/printer.h"
#include "platform/printer/printer_setup.h"

using printer::Printer;

// Runs Config_Impressora with scripted dialog answers. The answer changes a QPrinter handed to it;
// a return of false must leave the shared printer as it was, and true must carry the choices over.
TEST_F(PrintTest, CancelledSetUpChangesNothing) {
  Printer().SetOrientation(printer::kPortrait);
  dialogs.Answer_Printer_Setup([](QPrinter& d) {
    d.setPageOrientation(QPageLayout::Landscape);
    d.setOutputFileName(QStringLiteral("/elsewhere.pdf"));
    return false;
  });
  // The answer had already changed its QPrinter before returning false, so a dialog working on the
  // shared printer itself would fail the checks below.
  EXPECT_EQ(Config_Impressora(), 0);
  EXPECT_EQ(Printer().Orientation(), printer::kPortrait);
  EXPECT_EQ(Printer().OutputFile(), pdf());
}

TEST_F(PrintTest, ConfirmedSetUpCopiesTheChoicesBack) {
  const QString other = dir.filePath(QStringLiteral("other.pdf"));
  QPrinter* seen = nullptr;
  dialogs.Answer_Printer_Setup([&](QPrinter& d) {
    seen = &d;
    EXPECT_EQ(d.outputFileName(), pdf());  // the dialog starts from the current choices
    d.setPageOrientation(QPageLayout::Landscape);
    d.setPageSize(QPageSize(QPageSize::A3));
    d.setCopyCount(2);
    d.setColorMode(QPrinter::GrayScale);
    d.setOutputFileName(other);
    return true;
  });
  EXPECT_EQ(Config_Impressora(), -1);
  // Compares addresses only; seen is not dereferenced, as the dialog's copy may no longer exist by
  // now.
  ASSERT_NE(seen, &Printer().device());
  EXPECT_EQ(Printer().Orientation(), printer::kLandscape);
  EXPECT_EQ(Printer().device().pageLayout().pageSize().id(), QPageSize::A3);
  EXPECT_EQ(Printer().device().copyCount(), 2);
  EXPECT_EQ(Printer().device().colorMode(), QPrinter::GrayScale);
  EXPECT_EQ(Printer().OutputFile(), other);
  // The measured page has to follow the new layout, not just the stored setting.
  EXPECT_GT(Printer().Width(), Printer().Height());
}

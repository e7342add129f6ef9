#include "platform/printer/printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "platform/app/dialogs.h"
#include "platform/atomic_file.h"

namespace printer {

namespace {

std::unique_ptr<PrinterObject>& current() {
  static std::unique_ptr<PrinterObject> p;
  return p;
}

// One setting of `from` onto `to`; false when `to` does not take it.
bool copyStep(QPrinter& to, const QPrinter& from, int step) {
  switch (step) {
    case 0:
      to.setCopyCount(from.copyCount());
      return to.copyCount() == from.copyCount();
    case 1:
      return to.setPageOrientation(from.pageLayout().orientation());
    case 2:
      to.setColorMode(from.colorMode());
      return to.colorMode() == from.colorMode();
    case 3:
      to.setDuplex(from.duplex());
      return to.duplex() == from.duplex();
    case 4:
      to.setPaperSource(from.paperSource());
      return to.paperSource() == from.paperSource();
    case 5:
      return to.setPageSize(from.pageLayout().pageSize());
    case 6:
      to.setResolution(from.resolution());
      return to.resolution() == from.resolution();
    default:
      return false;
  }
}

}  // namespace

QString Default_Print_File() {
  // The documents folder is only a name on a fresh account: a job sent there would fail.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  return QDir(folder).filePath(QStringLiteral("qlr-print.pdf"));
}

PrinterObject::PrinterObject() : device_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  if (device_->outputFormat() == QPrinter::PdfFormat) {
    outputFile_ = device_->outputFileName();
    if (outputFile_.isEmpty()) outputFile_ = Default_Print_File();
    device_->setOutputFileName(outputFile_);
  }
}

PrinterObject::~PrinterObject() { KillDoc(); }

QStringList PrinterObject::PrinterNames() { return QPrinterInfo::availablePrinterNames(); }

QString PrinterObject::DeviceName() const {
  return device_->outputFormat() == QPrinter::PdfFormat ? QString() : device_->printerName();
}

bool PrinterObject::SetDeviceName(const QString& name) {
  if (inJob_ || !PrinterNames().contains(name)) return false;
  device_->setOutputFormat(QPrinter::NativeFormat);
  device_->setPrinterName(name);
  return device_->outputFormat() == QPrinter::NativeFormat && device_->printerName() == name;
}

QString PrinterObject::OutputFile() const { return outputFile_; }

void PrinterObject::SetOutputFile(const QString& path) {
  if (inJob_) return;
  device_->setOutputFormat(QPrinter::PdfFormat);
  outputFile_ = path;
  device_->setOutputFileName(path);
}

int PrinterObject::Orientation() const {
  return device_->pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
}

void PrinterObject::SetOrientation(int code) {
  device_->setPageOrientation(code == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool PrinterObject::CopySetting(const QPrinter& from, int step) { return copyStep(*device_, from, step); }

std::unique_ptr<QPrinter> PrinterObject::Scratch_Copy() const {
  auto copy = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (device_->outputFormat() == QPrinter::PdfFormat) {
    copy->setOutputFormat(QPrinter::PdfFormat);
    copy->setOutputFileName(outputFile_);
  } else {
    copy->setPrinterName(device_->printerName());
  }
  for (int step = 0; step <= 6; ++step) copyStep(*copy, *device_, step);
  return copy;
}

double PrinterObject::Width() const {
  const QRectF r = device_->pageLayout().paintRect(QPageLayout::Inch);
  return r.width() > 0 ? r.width() * 1440.0 : 0;
}

double PrinterObject::Height() const {
  const QRectF r = device_->pageLayout().paintRect(QPageLayout::Inch);
  return r.height() > 0 ? r.height() * 1440.0 : 0;
}

bool PrinterObject::BeginJob() {
  if (inJob_) return true;
  error_.clear();
  pages_ = 0;
  pageDrawn_ = false;
  if (device_->outputFormat() == QPrinter::PdfFormat) {
    if (outputFile_.isEmpty()) outputFile_ = Default_Print_File();
    QString why;
    if (!File_May_Be_Replaced(outputFile_, &why)) {
      error_ = why;
      return false;
    }
    scratch_ = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("qlr-print-XXXXXX.pdf")));
    if (!scratch_->open()) {
      error_ = scratch_->errorString();
      scratch_.reset();
      return false;
    }
    scratch_->close();
    device_->setOutputFileName(scratch_->fileName());
  }
  inJob_ = true;
  return true;
}

QPainter* PrinterObject::Painter() {
  if (!BeginJob()) return nullptr;
  if (!painter_) {
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(device_.get())) {
      painter_.reset();
      error_ = QStringLiteral("The printer could not start the document.");
      return nullptr;
    }
  }
  return painter_.get();
}

void PrinterObject::NewPage() {
  if (!inJob_ || !pageDrawn_) return;
  if (device_->newPage()) ++pages_;
  pageDrawn_ = false;
}

bool PrinterObject::EndDoc() {
  if (!inJob_) return true;
  const bool drawn = pageDrawn_ || pages_ > 0;
  if (painter_) painter_->end();
  painter_.reset();
  inJob_ = false;
  pagesSent_ = pages_ + (pageDrawn_ ? 1 : 0);
  pageDrawn_ = false;
  bool ok = true;
  if (scratch_) {
    device_->setOutputFileName(outputFile_);
    if (drawn) {
      QFile in(scratch_->fileName());
      if (!in.open(QIODevice::ReadOnly)) {
        error_ = in.errorString();
        ok = false;
      } else {
        const QByteArray bytes = in.readAll();
        QString why;
        if (bytes.isEmpty()) {
          error_ = QStringLiteral("The printer wrote no page.");
          ok = false;
        } else if (in.error() != QFileDevice::NoError || !bytes.trimmed().endsWith("%%EOF")) {
          // The PDF engine does not report its own failed writes (a full disk, a file-size
          // limit): a document without its end mark was cut short.
          error_ = QStringLiteral("%1\nThe printout could not be written completely.").arg(outputFile_);
          ok = false;
        } else if (!Write_File_Atomically(outputFile_, bytes, &why)) {
          error_ = why;
          ok = false;
        }
      }
    }
    scratch_.reset();
  }
  return ok;
}

void PrinterObject::KillDoc() {
  if (!inJob_) return;
  if (painter_ && device_->outputFormat() == QPrinter::NativeFormat) device_->abort();
  if (painter_) painter_->end();
  painter_.reset();
  inJob_ = false;
  pageDrawn_ = false;
  pages_ = 0;
  if (scratch_) {
    device_->setOutputFileName(outputFile_);
    scratch_.reset();
  }
}

PrinterObject& Printer() {
  if (!current()) current() = std::make_unique<PrinterObject>();
  return *current();
}

void Reset_Printer() { current().reset(); }

bool Run_Setup_Dialog(QPrinter& scratch) { return Current_Dialogs().Printer_Setup(scratch); }

}  // namespace printer

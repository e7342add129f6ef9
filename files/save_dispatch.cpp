#include "files/save_dispatch.h"

#include "core/data.h"
#include "core/platform_routines.h"
#include "core/program_state.h"
#include "files/compressed.h"
#include "files/dispatch_link.h"
#include "formats/common/file_busy.h"
#include "formats/common/file_messages.h"
#include "files/open_dispatch.h"
#include "files/format_table.h"
#include "files/kept_work.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/atomic_file.h"
#include "core/variables.h"
#include "core/long_operation.h"
#include "core/main_window.h"
#include "render/map_view.h"
#include "platform/app/events.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <functional>
#include <exception>

std::int16_t SaveDialogFileType = 1;

namespace {

QString uiText(int n) { return size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

// A hidden name beside the file a save onto target replaces (the end of a symbolic link),
// for writing the whole file before it replaces the old one.
QString besideName(const QString& target) {
  const QFileInfo fi(Saved_File_Path(target));
  return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() +
         QStringLiteral(".saving-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// Puts the complete file written at beside in the place of target, with the old file's
// permissions; the old file's bytes go to the trash first when the user keeps replaced
// files there, while the old file stays in place up to the rename.
bool replaceTarget(const QString& beside, const QString& target) {
  QString why;
  const bool moved = Move_File_Into_Place(beside, target, {}, &why);
  if (!moved) Show_Save_Error(why);
  return moved;
}

// Runs a writer of one file on a name beside the target and replaces the target only
// when the writer finished.
bool writeReplacing(const QString& target, const std::function<bool(const QString&)>& writer) {
  const QString beside = besideName(target);
  bool ok = false;
  try {
    ok = writer(beside);
  } catch (...) {
    QFile::remove(beside);
    throw;
  }
  if (!ok || !QFileInfo::exists(beside)) {
    QFile::remove(beside);
    return false;
  }
  return replaceTarget(beside, target);
}

}  // namespace

QString Save_Writer_Kind(const QString& name, std::int16_t fileType) {
  const FileFormat* f = Format_Table().Saving(name, fileType);
  return f ? f->name : QString();
}

bool Is_Saved_Without_Asking(const QString& name) {
  const QString ending = Save_Ending(name);
  for (const FileFormat& f : Format_Table().rows)
    if (f.savedWithoutAsking && f.saveEndings.contains(ending)) return true;
  return false;
}

bool Is_Save_Name_Accepted(const QString& name) {
  const QString ending = Save_Ending(name);
  // The ending must follow a dot, unless it holds its own (".gz").
  if (!ending.startsWith(u'.') && name.right(4).left(1) != QLatin1String(".")) return false;
  for (const FileFormat& f : Format_Table().rows)
    if (f.saveEndings.contains(ending) || f.chosenEndings.contains(ending)) return true;
  return false;
}

namespace {

// Saves the data under the name of earlier (the dialog when it asks); the document takes
// the name written when nameDocument.
bool saveData(const QString& earlier, bool refresh, SaveMode mode, bool nameDocument) {
  const QString product = Product_Title();
  bool ask = false;
  if (!BatchConversionMode) ask = mode == SaveMode::AskName || !Is_Saved_Without_Asking(earlier) || earlier.isEmpty();
  QString base = uiText(345);
  if (!earlier.isEmpty()) {
    const QFileInfo fi(earlier);
    const QString name = fi.isFile() ? fi.fileName() : QString();
    if (name.contains(QLatin1Char('.'))) base = name.left(name.indexOf(QLatin1Char('.')));
  }
  if (!BatchConversionMode) SaveDialogFileType = 1;

  // The document keeps its name until the data are on disk under the new one.
  auto giveUp = [&](bool refused) {
    if (refused) Show_Message(10, QString());
    End_File_Busy();
    render::Map_View().Redraw(render::RedrawKind::Full);
    return false;
  };

  QString target = earlier;
  if (target.isEmpty() || ask) {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.title = uiText(293);
    request.folder = Dialog_Start_Folder(SaveFolder);
    request.overwritePrompt = true;
    request.filter = Save_File_Filter();
    request.filterIndex = SaveNativeByDefault ? 1 : SaveFilterIndex;
    request.fileName = base;
    const FileDialogResult chosen = Current_Dialogs().File_Dialog(request);
    if (!chosen.accepted || chosen.files.isEmpty()) return giveUp(false);
    SaveFilterIndex = std::int16_t(chosen.filterIndex);
    SaveDialogFileType = std::int16_t(chosen.filterIndex);
    QString name = chosen.files.front();
    // A name without an extension is meant in the chosen type, as file dialogs take it.
    if (QFileInfo(name).suffix().isEmpty() && !name.endsWith(QLatin1Char('.'))) {
      const QString ext = Filter_Extension(request.filter, chosen.filterIndex);
      if (!ext.isEmpty()) name += QLatin1Char('.') + ext;
    }
    if (!Is_Save_Name_Accepted(name)) return giveUp(true);
    target = name;
  }

  // A file the user may not write is not replaced, whatever the writer.
  {
    QString why;
    if (!File_May_Be_Replaced(Saved_File_Path(target), &why)) {
      Show_Save_Error(why, QFileInfo(Saved_File_Path(target)).isFile());
      return giveUp(false);
    }
  }

  Long_Operation().Progress(0);
  Show_File_Busy();
  Paint_Pending();
  SelectedPointCount = SelectedWaypointCount = 0;
  target = target.left(target.size() - 3) + Save_Ending(target);
  {
    const int cut = target.lastIndexOf(QLatin1Char('/'));
    SaveFolder = cut > 0 ? target.left(cut + 1).trimmed() : QString();
  }
  Main_Window().Set_Caption(product + QStringLiteral(" - ") + target);
  const FileFormat* format = Format_Table().Saving(target, SaveDialogFileType);
  if (!format) return giveUp(true);
  // A name of an ending the format takes only when chosen may be written with its own.
  if (!format->chosenWrittenAs.isEmpty() && format->chosenEndings.contains(target.right(3)))
    target = target.left(target.size() - 3) + format->chosenWrittenAs;

  bool written = false;
  QString named = target;  // the document's name after the save
  try {
    if (format->compressed) {
      const QString nativeName = TempFolder + base + QStringLiteral(".qlr");
      const FileFormat* native = Format_Table().Opening(QStringLiteral(".qlr"), nativeName);
      // Without the temporary folder the native file would land in the current folder.
      written = !TempFolder.isEmpty() && native && native->write && native->write(nativeName, {});
      if (TempFolder.isEmpty()) Show_Message(71, QString());
      if (written) {
        const QString beside = besideName(target);
        QString why;
        if (Compress_File(nativeName, beside, &why)) {
          written = replaceTarget(beside, target);
        } else {
          QFile::remove(beside);
          if (why.isEmpty()) Show_Message(71, QString());
          else Show_Save_Error(why.replace(beside, target));
          written = false;
        }
      }
      if (QFileInfo::exists(nativeName)) QFile::remove(nativeName);
    } else if (!format->write) {
      Show_Message(10, QString());
    } else if (format->options) {
      const std::optional<ExportOptions> options = format->options();
      if (options) written = format->write(target, *options);
      if (format->exportOnly) {
        named = earlier;
        if (!earlier.isEmpty()) Main_Window().Set_Caption(product + QStringLiteral(" - ") + earlier);
      }
    } else if (format->replacedWhole) {
      written = writeReplacing(target, [format](const QString& path) { return format->write(path, {}); });
    } else {
      written = format->write(target, {});
    }
  } catch (const std::exception& e) {
    Show_File_Error(QString::fromLocal8Bit(e.what()));
    written = false;
  }

  Long_Operation().Progress(100);
  End_File_Busy();
  if (!written) {
    // The data are not on disk under the new name: the document keeps its old one.
    Main_Window().Set_Caption(earlier.isEmpty() ? product : product + QStringLiteral(" - ") + earlier);
    if (refresh) render::Map_View().Redraw(render::RedrawKind::Full);
    return false;
  }
  if (nameDocument) CurrentFileName = named;
  if (refresh) {
    DataModified = 0;
    Dispatch_Link().Show_Recent_Files();
    render::Map_View().Redraw(render::RedrawKind::Full);
  }
  return true;
}

}  // namespace

bool Save_Data_File(bool refresh, SaveMode mode) { return saveData(CurrentFileName, refresh, mode, true); }

QString Program_Autosave_File() { return Program_Folder_Prefix() + QStringLiteral("autosave.qlr"); }

bool Save_Autosave() {
  // The program folder's own when the chosen name would need the dialog or its folder
  // cannot be written. Work kept there by another copy and not yet offered back stays: this
  // work goes beside it.
  const QString own = Program_Autosave_File();
  const QString chosen = AutoSaveFile.trimmed();
  QStringList wanted;
  if (!chosen.isEmpty() && chosen != own) wanted << chosen;
  wanted << own;
  for (const QString& file : wanted) {
    if (!Is_Saved_Without_Asking(file)) continue;
    const KeptWorkClaim claim = Claim_Kept_Work_File(file, CurrentFileName);
    if (claim.file.isEmpty()) continue;
    if (Save_Data_Copy(claim.file)) return true;
    Release_Kept_Work_Claim(claim);
  }
  return false;
}

bool Save_Data_Copy(const QString& file) {
  if (file.isEmpty() || !Is_Saved_Without_Asking(file)) return false;
  const QString name = CurrentFileName, folder = SaveFolder;
  const std::int32_t points = SelectedPointCount, waypoints = SelectedWaypointCount;
  const bool written = saveData(file, false, SaveMode::AsIs, false);
  SaveFolder = folder;
  SelectedPointCount = points;
  SelectedWaypointCount = waypoints;
  const QString product = Product_Title();
  Main_Window().Set_Caption(name.isEmpty() ? product : product + QStringLiteral(" - ") + name);
  return written;
}

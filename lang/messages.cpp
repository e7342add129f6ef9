/*
 * Turns a message number into what the user sees: the number's catalogue row decides between a
 * message box, an input box and a notice for the receiver window, and box texts are joined from
 * the row's pieces in the current language. Reports about backups and interrupted saves end in the
 * same function, but are first gathered on the application's thread, so that a burst gives one
 * box.
 */
#include "lang/messages.h"

#include "lang/message_rows.h"
#include "lang/own_texts.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/atomic_file.h"
#include "platform/installed.h"
#include "platform/trash.h"
#include "platform/vb.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>
#include <limits>

namespace {

// An entry of the current language; a table not loaded yet reads as empty.
QString Entry(std::size_t n) { return n < UIText.size() ? UIText[n] : QString(); }

// The binary search needs the rows ascending by number. It stops at the first row not below the
// number, so the equality test tells a hit from a gap: between neighbouring rows 4 and 7, a search
// for 5 stops at 7 and gives null.
const messages::Row* Find_Row(std::int32_t number) {
  const auto& rows = messages::Rows();
  auto it = std::lower_bound(rows.begin(), rows.end(), number,
                             [](const messages::Row& r, std::int32_t n) { return r.number < n; });
  return it != rows.end() && it->number == number ? &*it : nullptr;
}

QString Compose(const messages::Row& row, const QString& extra) {
  QString text;
  for (const messages::Piece& p : row.pieces) {
    switch (p.kind) {
      case messages::PieceKind::Text: text += Entry(p.entry); break;
      case messages::PieceKind::Extra: text += extra; break;
      case messages::PieceKind::Literal: text += QString::fromUtf16(p.literal); break;
      // Here entry holds an OwnText number, as O() packed it, not an index into UIText.
      case messages::PieceKind::Own: text += Own_Text(OwnText(p.entry)); break;
    }
  }
  return text;
}

void Log(const char16_t* line) {
  if (line) Receiver_Notices().Protocol_Log_Line(QString::fromUtf16(line));
}

// The typed number rounded half to even, as a 32-bit value (beyond its range: the nearest end).
std::int32_t Whole_Number(const QString& typed) { return vb::CLngClamped(vb::Val(typed)); }

}  // namespace

QString Product_Title() { return QStringLiteral("GPS Quillorant"); }

ReceiverNotices* Install_Receiver_Notices(ReceiverNotices* notices) { return Installed<ReceiverNotices>::Install(notices); }
ReceiverNotices& Receiver_Notices() { return Installed<ReceiverNotices>::Required("receiver notices"); }

std::int32_t Show_Message(std::int32_t number, const QString& extra) {
  const messages::Row* row = Find_Row(number);
  if (!row) return 0;

  switch (row->kind) {
    case messages::RowKind::NoData: {
      NoDataNotice notice{number, {}, {}};
      // The notice is built from fixed entries; the row's pieces and the extra text play no part
      // in it.
      if (number == 1) {
        notice.dialogText = Entry(550) + u'\r' + Entry(551);
        notice.consoleText = Entry(1016);
      } else {
        notice.dialogText = Entry(317);
      }
      Receiver_Notices().No_Data_Notice(notice);
      Log(row->logLine);
      return 0;
    }
    case messages::RowKind::Number: {
      // A cancelled box and a typed 0 both give 0, so the caller can't tell them apart.
      const std::optional<QString> typed =
          Current_Dialogs().Input_Box({Product_Title(), Compose(*row, extra), QString()});
      return typed ? Whole_Number(*typed) : 0;
    }
    case messages::RowKind::Box: break;
  }

  const QString caption = row->caption ? Entry(std::size_t(row->caption)) : Product_Title();
  const int answer =
      Current_Dialogs().Message_Box(MessageBoxRequest::FromStyle(row->style, caption, Compose(*row, extra)));
  Log(row->logLine);
  return row->returnsAnswer ? answer : 0;
}

namespace {

// Saves may come from a writer's thread and in bursts (a set of files, a batch): what they
// tell is gathered on the window's thread and shown in one box once the save is over.
class GatheredBox {
 public:
  explicit GatheredBox(std::int32_t number, QString between) : number_(number), between_(std::move(between)) {}
  void Add(const QString& text) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // Queued even when the caller is already on the application's thread, so a save never waits
    // here for a box. The call holds a bare this, so the object must outlive the event queue.
    QMetaObject::invokeMethod(app, [this, text] { gather(text); }, Qt::QueuedConnection);
  }

 private:
  std::int32_t number_;
  QString between_;
  // Used, like told_, only in gather and tell, which both run on the application's thread; that is
  // why there is no lock.
  QStringList pending_;
  bool told_ = true;  // no box is on its way
  void gather(const QString& text) {
    if (!pending_.contains(text)) pending_ << text;
    if (!told_) return;
    told_ = false;
    // Posted rather than called, so that texts already queued get in first: with A and B waiting,
    // A posts tell, B is added, and one box shows both.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { tell(); }, Qt::QueuedConnection);
  }
  void tell() {
    // The list is emptied and told_ set before the box opens, because events run while it is open:
    // a text arriving then starts a new batch with its own box.
    const QString all = pending_.join(between_);
    pending_.clear();
    told_ = true;
    if (!all.isEmpty()) Show_Message(number_, all);
  }
};

class MessageBackupNotice final : public BackupNotice {
 public:
  void Backup_Not_Kept(const QString& path, const QString& why) override {
    box_.Add(why.isEmpty() ? path : path + QStringLiteral(" (") + why + u')');
  }

 private:
  GatheredBox box_{OwnMessage::BackupNotKept, QStringLiteral("\r")};
};

class MessageInterruptedSaveNotice final : public InterruptedSaveNotice {
 public:
  void Set_Left_As_It_Is(const SetLeftAsItIs& set) override {
    const QString folder = set.folder.endsWith(u'/') ? set.folder : set.folder + u'/';
    QString text = folder + set.files.join(QStringLiteral(", ")) + u'\r';
    switch (set.reason) {
      case SetLeftBecause::NotItsOwn: text += Own_Text(OwnText::SetJournalNotItsOwn); break;
      case SetLeftBecause::ChangedSince: text += Own_Text(OwnText::SetChangedSince) + u' ' + set.detail; break;
      case SetLeftBecause::NotWritable: text += Own_Text(OwnText::SetNotWritable) + u' ' + set.detail; break;
    }
    if (!set.newFiles.isEmpty()) text += u'\r' + Own_Text(OwnText::SetNewFilesKept) + u'\r' + set.newFiles.join(u'\r');
    box_.Add(text);
  }

 private:
  GatheredBox box_{OwnMessage::SetLeftAsItIs, QStringLiteral("\r\r")};
};

}  // namespace

BackupNotice& Program_Backup_Notice() {
  // Static, so that it is still there when the queued calls of its box run.
  static MessageBackupNotice notice;
  return notice;
}

InterruptedSaveNotice& Program_Interrupted_Save_Notice() {
  static MessageInterruptedSaveNotice notice;
  return notice;
}

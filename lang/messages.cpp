#include "lang/messages.h"

#include "lang/message_rows.h"
#include "lang/own_texts.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/installed.h"
#include "platform/trash.h"
#include "platform/vb.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// An entry of the current language; a table not loaded yet reads as empty.
QString Entry(std::size_t n) { return n < UIText.size() ? UIText[n] : QString(); }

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

// Saves may come from a writer's thread and in bursts (a set of files, a batch): the files
// are gathered on the window's thread and told in one box once the save is over.
class MessageBackupNotice final : public BackupNotice {
 public:
  void Backup_Not_Kept(const QString& path, const QString& why) override {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    const QString line = why.isEmpty() ? path : path + QStringLiteral(" (") + why + u')';
    QMetaObject::invokeMethod(app, [this, line] { gather(line); }, Qt::QueuedConnection);
  }

 private:
  QStringList pending_;
  bool told_ = true;  // no box is on its way
  void gather(const QString& line) {
    if (!pending_.contains(line)) pending_ << line;
    if (!told_) return;
    told_ = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { tell(); }, Qt::QueuedConnection);
  }
  void tell() {
    const QString files = pending_.join(u'\r');
    pending_.clear();
    told_ = true;
    if (!files.isEmpty()) Show_Message(OwnMessage::BackupNotKept, files);
  }
};

}  // namespace

BackupNotice& Program_Backup_Notice() {
  static MessageBackupNotice notice;
  return notice;
}

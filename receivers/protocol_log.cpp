#include "receivers/protocol_log.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform_routines.h"
#include "platform/ansi.h"

std::int16_t ProtocolLogOn = 0;

namespace {
QFile& Log_File() {
  static QFile file;
  return file;
}
struct Armed {
  const QStringList* texts;
  bool tones;
};
std::vector<Armed>& armed() {
  static std::vector<Armed> a;
  return a;
}
}  // namespace

Protocol_Log_Secrets::Protocol_Log_Secrets(QStringList texts, bool tones) : texts_(std::move(texts)), tones_(tones) {
  texts_.removeAll(QString());
  // Longer texts first, so that a password inside a longer text does not split it.
  std::sort(texts_.begin(), texts_.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
  armed().push_back({&texts_, tones_});
}

Protocol_Log_Secrets::~Protocol_Log_Secrets() {
  auto& a = armed();
  for (auto it = a.begin(); it != a.end(); ++it)
    if (it->texts == &texts_) {
      a.erase(it);
      break;
    }
}

QString Mask_Protocol_Log(const QString& line) {
  QString out = line;
  // Credential commands, also when a modem echoes them back.
  static const QRegularExpression pin(QStringLiteral("(\\+(?:CPIN|WPIN|PASSWORD|GSET)=)[^\\r\\n;]*"),
                                      QRegularExpression::CaseInsensitiveOption);
  out.replace(pin, QStringLiteral("\\1****"));
  for (const Armed& a : armed()) {
    for (const QString& t : *a.texts) out.replace(t, QString(t.size(), u'*'), Qt::CaseInsensitive);
    if (a.tones) {
      static const QRegularExpression tone(QStringLiteral("(#VTS=\\{?)[^,}\\r\\n]*"), QRegularExpression::CaseInsensitiveOption);
      out.replace(tone, QStringLiteral("\\1*"));
    }
  }
  return out;
}

QString Protocol_Log_Path() { return Program_Folder() + QStringLiteral("/~com_log.log"); }

namespace {
// The log may hold what a unit sends back, so it is ours alone: a symbolic link, a device
// or pipe, or another user's file at its place is refused rather than written through.
int Open_Own_Log(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  // O_NONBLOCK keeps a planted pipe from holding the open; it is cleared once checked.
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) {
    ::close(fd);
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ::fchmod(fd, 0600) != 0 ||
      ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}
}  // namespace

bool Open_Protocol_Log() {
  QFile& f = Log_File();
  if (f.isOpen()) f.close();
  ProtocolLogOn = 0;
  // A scratch record of the link, rewritten at every opening, not a data file.
  const int fd = Open_Own_Log(Protocol_Log_Path());
  if (fd < 0) return false;
  if (!f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  ProtocolLogOn = -1;
  return true;
}

void Close_Protocol_Log() {
  ProtocolLogOn = 0;
  if (Log_File().isOpen()) Log_File().close();
}

void Write_Protocol_Log(const QString& line) {
  if (!ProtocolLogOn) return;
  QFile& f = Log_File();
  if (!f.isOpen()) return;
  f.write(ansi::fromUnicode(Mask_Protocol_Log(line)) + "\r\n");
  f.flush();
}

QString Hex_Bytes(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size() * 3);
  for (char c : bytes) out += QString::number(static_cast<unsigned char>(c), 16).toUpper() + QChar(' ');
  return out;
}

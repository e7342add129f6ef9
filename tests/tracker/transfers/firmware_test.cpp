// Firmware images made here: the header checks, the frames on each link, and the end
// message's CRC against crcmod.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "core/live_state.h"
#include "core/program_state.h"
#include "platform/app/dialogs.h"
#include "tests/tracker/cable_unit.h"
#include "tracker/protocol/frame.h"
#include "tracker/transfers/firmware.h"
#include "tracker/transfers/transfer_state.h"
#include "support/scripted_tracker_link.h"

namespace {

using Answers = std::vector<CableUnit::Answer>;

// 37 is odd, so the 250 key bytes all differ: byte 0 is 11, byte 1 is 48. A reader that takes the
// key from a wrong index therefore cannot restore the image by luck.
QByteArray key() {
  QByteArray k(250, '\0');
  for (int i = 0; i < 250; ++i) k[i] = char((i * 37 + 11) & 0xFF);
  return k;
}
// The i / 256 term keeps the pattern from repeating every 256 bytes: byte 0 is 0 and byte 256 is
// 1. A block taken from a wrong place then shows up when images are compared.
QByteArray plain(int n) {
  QByteArray b(n, '\0');
  for (int i = 0; i < n; ++i) b[i] = char((i * 7 + i / 256) & 0xFF);
  return b;
}
// Builds a file of 8 magic bytes, the model at 8, the version at 9, the count of further models at
// 10, seven places for them at 11 to 17, the key at 18 to 267 and the scrambled image from 268 on.
// The default suits models 7 and 6.
QByteArray bin(const QByteArray& image, std::uint8_t model = 7, QByteArray further = QByteArray("\x06", 1)) {
  QByteArray h("DAZEVUDO");
  h += char(model);
  h += char(23);
  h += char(further.size());
  // Padding and cutting to exactly seven bytes keeps the key at offset 18 whatever the number of
  // further models.
  h += further.leftJustified(7, '\0', true);
  h += key();
  QByteArray body = image;
  const QByteArray k = key();
  // XOR with the repeating key is its own inverse, so the reader gets the image back by the same
  // step.
  for (int i = 0; i < body.size(); ++i) body[i] = char(body[i] ^ k[i % 250]);
  return h + body;
}

// crcmod's MSB-first CRC-32, init 0, no final XOR, of each byte b fed as 00 00 00 b.
std::uint32_t oracleCrc(const QByteArray& image) {
  QProcess p;
  p.start("/usr/bin/python3",
          {"-c",
           "import sys,crcmod\n"
           "f=crcmod.mkCrcFun(0x104C11DB7,initCrc=0,rev=False,xorOut=0)\n"
           "d=sys.stdin.buffer.read()\n"
           "print(f(b''.join(b'\\x00\\x00\\x00'+bytes([x]) for x in d)))\n"});
  // A missing Python gives 0, which then differs from the CRC under test, so the comparison fails
  // instead of being skipped. The -1 here and below waits without a time limit.
  if (!p.waitForStarted(-1)) return 0;
  p.write(image);
  // The script reads its input to the end, so it prints nothing until this channel is closed.
  p.closeWriteChannel();
  p.waitForFinished(-1);
  return std::uint32_t(p.readAllStandardOutput().trimmed().toULongLong());
}

// Reads four bytes, lowest first: E3 04 00 00 gives 1251. Each char passes through uint8_t because
// a signed char of 0x80 or more would otherwise fill the upper bits with ones.
std::uint32_t u32(const QByteArray& b, int o) {
  return std::uint32_t(std::uint8_t(b[o])) | (std::uint32_t(std::uint8_t(b[o + 1])) << 8) |
         (std::uint32_t(std::uint8_t(b[o + 2])) << 16) | (std::uint32_t(std::uint8_t(b[o + 3])) << 24);
}

// The Yes/No question before an upload is listed and answered as the test says; every other
// box is recorded as ScriptedDialogs does.
class ConfirmingDialogs final : public ScriptedDialogs {
 public:
  // Both arguments are kept as references, so a test can change its answer after construction, and
  // both must outlive this object.
  ConfirmingDialogs(QStringList& questions, const bool& confirm) : questions_(questions), confirm_(confirm) {}
  int Message_Box(const MessageBoxRequest& request) override {
    // The buttons must be exactly Yes then No; a box with another set goes to the base class and
    // shows up in shown(), not in the questions.
    if (request.buttons != std::vector<int>{MsgAnswer::Yes, MsgAnswer::No}) return ScriptedDialogs::Message_Box(request);
    questions_ << request.text;
    return confirm_ ? MsgAnswer::Yes : MsgAnswer::No;
  }

 private:
  QStringList& questions_;
  const bool& confirm_;
};

class FirmwareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    LiveSource = 0;
  }
  // The socket is a global that the server test's transfer uses, so it is cleared for the tests
  // that follow.
  void TearDown() override {
    TransferSocket = 0;
  }
  // The QFile closes when it goes out of scope, so the bytes are on disk before the path is
  // returned.
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
  }
  // The order of these members matters: dialogs refers to questions and confirm, and scope refers
  // to dialogs. Members are built from top to bottom and destroyed in reverse, so nothing is used
  // before or after its life.
  QTemporaryDir dir;
  QStringList questions;
  bool confirm = true;
  ConfirmingDialogs dialogs{questions, confirm};
  ScopedDialogs scope{dialogs};
};

TEST_F(FirmwareTest, ImageChecks) {
  Load_English_Texts();
  FirmwareImage fw;
  QString problem;
  const QByteArray good = bin(plain(300));
  ASSERT_TRUE(Read_Firmware_Image(good, true, fw, problem));
  EXPECT_EQ(fw.image, plain(300));  // byte 250 descrambled with key byte 0 again
  EXPECT_TRUE(Firmware_Fits_Model(fw, 6));
  EXPECT_TRUE(Firmware_Fits_Model(fw, 7));
  EXPECT_FALSE(Firmware_Fits_Model(fw, 5));
  EXPECT_EQ(Firmware_Version_Text(fw), "Software Version: 2.3");
  QByteArray noMagic = good;
  noMagic[0] = 'X';
  QByteArray tooMany = good;
  // Only seven places for further models exist, so a count of 8 would run into the key.
  tooMany[10] = 8;
  // The first 268 bytes are the header and key alone; a file with no image byte after them is
  // refused.
  for (const QByteArray& bad : {noMagic, tooMany, good.left(268), QByteArray()})
    EXPECT_FALSE(Read_Firmware_Image(bad, true, fw, problem));
  // With false as the second argument the bytes need no header, which also leaves the model
  // unknown.
  ASSERT_TRUE(Read_Firmware_Image(plain(10), false, fw, problem));
  EXPECT_EQ(Firmware_Model_Text(fw), "Model: Unknown");
}

TEST_F(FirmwareTest, CableFramesAndEndMessage) {
  Load_English_Texts();
  // 1251 is 5 x 250 + 1, so the cable needs five full data frames and a last one with a single
  // byte.
  const QByteArray image = plain(1251);
  const QString path = write("fw.BIN", bin(image));
  CableUnit unit;
  std::vector<QByteArray> frames;
  unit.script = [&](const QByteArray& out) -> Answers {
    if (out == "AT+OPENFLOW") return {{0.1, "\r\nOK\r\n"}};
    // In a frame the id stands at byte 2, the data length at 3, the data from 4 on and the check
    // byte last; the counting below relies on these places.
    if (!out.startsWith("\x10\x03")) return {};
    frames.push_back(out);
    const int id = std::uint8_t(out[2]);
    if (id == 58 || id == 59) return {{0.1, Make_Tracker_Frame(37)}};
    if (id == 60) return {{0.1, Make_Tracker_Frame(61, QByteArray(1, '\xFF'))}};
    return {};
  };
  ConsoleFake console;
  console.ConsoleModel = 7;
  Upload_Software(console, path, false);
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].contains("1251 Bytes"));
  std::vector<QByteArray> data;
  QByteArray sent;
  std::uint8_t x = 0;
  QByteArray end;
  int fillers = 0;
  for (const QByteArray& f : frames) {
    const int id = std::uint8_t(f[2]);
    if (id == 59) {
      data.push_back(f);
      sent += f.mid(4, std::uint8_t(f[3]));
      // Gathers the XOR of the check bytes of the data frames alone, which the end message must
      // repeat at its byte 6.
      x ^= std::uint8_t(f.back());
    }
    if (id == 60) end = f;
    if (id == 0) ++fillers;
  }
  ASSERT_EQ(data.size(), 6u);
  EXPECT_EQ(std::uint8_t(data.back()[3]), 1);
  EXPECT_EQ(sent, image);
  EXPECT_EQ(u32(frames[0], 4), 1251u);
  EXPECT_EQ(fillers, 1);  // the acknowledgement of the start is answered too
  // Twelve bytes are 4 of frame start, 7 of data and 1 check byte. The data are two zero bytes,
  // the XOR and the four CRC bytes.
  ASSERT_EQ(end.size(), 12);
  EXPECT_EQ(end[4], 0);
  EXPECT_EQ(end[5], 0);
  EXPECT_EQ(std::uint8_t(end[6]), x);
  const std::uint32_t crc = u32(end, 7);
  // The first comparison ties the message to the program's own function, the second ties both to
  // an independent calculation; a mistake shared by sender and function would pass only the first.
  EXPECT_EQ(crc, Firmware_CRC32(0, image));
  EXPECT_EQ(crc, oracleCrc(image));
  EXPECT_TRUE(console.status.endsWith("\r\nTransfer Completed"));
}

TEST_F(FirmwareTest, RefusalsSendNothing) {
  Load_English_Texts();
  CableUnit unit;
  ConsoleFake console;
  console.ConsoleModel = 5;
  Upload_Software(console, write("a.bin", bin(plain(100))), false);  // made for models 7 and 6
  // The text is 19 x 20 = 380 bytes, longer than the 268 before an image, so it is refused for its
  // contents and not for its length.
  Upload_Software(console, write("b.bin", QByteArray("not an image at all").repeated(20)), false);
  Upload_Software(console, dir.filePath("missing.bin"), false);
  // The first three uploads must end before the question, so the No answer matters only to this
  // file, which has no header to check.
  confirm = false;
  Upload_Software(console, write("c.dwl", plain(100)), false);
  EXPECT_TRUE(unit.lines.empty());
  // One box for each of the first three files; answering No to the fourth adds none.
  ASSERT_EQ(dialogs.shown().size(), 3u);
  EXPECT_TRUE(dialogs.shown()[0].message.text.contains("incompatible"));
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].contains("Model and version unknown"));
}

TEST_F(FirmwareTest, ServerNumberingAndOtherConnections) {
  Load_English_Texts();
  const QByteArray image = plain(1000);
  const QString path = write("fw.bin", bin(image));
  FakeLink link;
  ConsoleFake console;
  console.ConsoleLinkKind = 3;
  console.ConsoleSocket = 6;
  console.ConsoleModel = 7;
  std::vector<QByteArray> sends;
  // Answers are queued while the server is sending and delivered later by the clock's event hook,
  // so they reach the upload while it waits and not in the middle of its own send.
  std::vector<std::function<void()>> pending;
  auto answer = [&](std::int16_t socket, std::uint8_t id, const QByteArray& data) {
    Chain_Transfer_Frame(SerialReply, Main_Link().SerialReplyReady, {socket, Make_Tracker_Frame(id, data)}, TransferSocket);
  };
  ScriptedTrackerServer server;
  server.send = [&](std::int16_t, QByteArray& f, bool) {
    sends.push_back(f);
    const int id = std::uint8_t(f[2]);
    // Nothing is queued for the sends that carry data, so the upload has to go on without an
    // answer to them.
    if (id == 58) pending.push_back([&] { answer(6, 37, {}); });
    if (id == 60)
      pending.push_back([&] {
        answer(8, 61, QByteArray(1, '\x00'));  // another vehicle: not taken
        answer(6, 61, QByteArray(1, '\xFF'));
      });
    return true;
  };
  link.clock.onEvents = [&] {
    // The queue is emptied before the answers run, because an answer may cause another send that
    // adds to it while the loop goes over the old entries.
    auto run = std::move(pending);
    pending.clear();
    for (auto& f : run) f();
  };
  Upload_Software(console, path, false);
  // 58, then 6:1 59 59, 6:3 59 59, 6:5 59 (1000 = 4 x 240 + 40), then 60 with block 6.
  ASSERT_EQ(sends.size(), 5u);
  std::vector<int> shape;
  for (size_t s = 1; s + 1 < sends.size(); ++s) {
    const QByteArray& f = sends[s];
    EXPECT_EQ(std::uint8_t(f[2]), 6);
    shape.push_back(std::uint8_t(f[4]));
    // The inner frames start at byte 7, and each takes 5 bytes beyond its data: four before them
    // and the check byte after.
    qsizetype at = 7;
    while (at < f.size()) {
      EXPECT_EQ(std::uint8_t(f[at + 2]), 59);
      at += 5 + std::uint8_t(f[at + 3]);
    }
  }
  EXPECT_EQ(shape, (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(std::uint8_t(sends.back()[2]), 60);
  // The end message takes the next number after the five data blocks.
  EXPECT_EQ(std::uint8_t(sends.back()[4]), 6);
  EXPECT_TRUE(console.status.endsWith("\r\nTransfer Completed")) << console.status.toStdString();
}

}  // namespace
